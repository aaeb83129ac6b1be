// The two versions of stream.ini and of a web page that the fault tests and
// their helper program (saveloop) save in turn. Both are large enough that a
// save takes a while, so that a kill at a random moment often lands inside
// one.
#pragma once

#include <string>
#include <vector>

#include "site/confstore.h"
#include "site/pages.h"
#include "site/pagetext.h"

namespace faults {

// `serverCount` servers with `camerasPerServer` cameras each; `tag` makes the
// names of one version differ from those of the other.
inline std::vector<TConfServer> MakeServers(const std::string& tag, int serverCount,
                                            int camerasPerServer) {
  std::vector<TConfServer> servers;
  for (int server = 0; server < serverCount; ++server) {
    TConfServer entry{
        "10." + tag + "." + std::to_string(server / 250) + "." + std::to_string(server % 250),
        "guest",
        "secret-" + tag,
        {}};
    for (int camera = 0; camera < camerasPerServer; ++camera) {
      entry.Senders.push_back("camera " + tag + "-" + std::to_string(server) + "-" +
                              std::to_string(camera));
    }
    servers.push_back(std::move(entry));
  }
  return servers;
}

// Different counts as well as different names: a partial list of either
// version cannot pass for the other.
inline std::vector<TConfServer> OldServers() { return MakeServers("1", 300, 8); }
inline std::vector<TConfServer> NewServers() { return MakeServers("2", 240, 12); }

// What senderlist answers after its header for `servers`: each camera as its
// server's line and its own, then the end marker.
inline std::string SenderListBody(const std::vector<TConfServer>& servers) {
  std::string body;
  for (const TConfServer& server : servers) {
    for (const std::string& camera : server.Senders) {
      body += server.Address + "\n" + camera + "\n";
    }
  }
  return body + "E#O#F\n";
}

constexpr int kPageApplets = 40;

// A page of about 400 KB: text between applets of this system.
inline std::string LargePage() {
  std::u16string page = u"<html><body>\r\n";
  for (int applet = 0; applet < kPageApplets; ++applet) {
    for (int line = 0; line < 50; ++line) {
      page += u"<p>Line of text around the cameras, kept exactly as it is.</p>\r\n";
    }
    page +=
        u"<APPLET atype=zorivex name=old width=1 height=1>"
        u"<PARAM name=server value=x><PARAM name=sender value=x>"
        u"<PARAM name=statistic value=false><PARAM name=is_full_screen value=false>"
        u"<PARAM name=is_anonymous_access value=false></APPLET>\r\n";
  }
  return testsupport::PageBytesOf(page + u"</body></html>\r\n");
}

// The settings of every applet of LargePage() in one version of the page.
inline std::vector<PageApplet> PageApplets(const std::string& tag) {
  std::vector<PageApplet> applets;
  for (int applet = 0; applet < kPageApplets; ++applet) {
    const bool odd = tag == "2";
    applets.push_back({"camera" + tag + "-" + std::to_string(applet),
                       {applet, "10.0.0." + tag, "camera " + std::to_string(applet),
                        odd ? "640" : "320", odd ? "480" : "240", odd, !odd, odd}});
  }
  return applets;
}

inline std::vector<PageApplet> OldApplets() { return PageApplets("1"); }
inline std::vector<PageApplet> NewApplets() { return PageApplets("2"); }

}  // namespace faults
