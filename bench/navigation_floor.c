/* The floor of a navigation: the least a CGI program can do for one, as a plain C
 * program linked fully static. It takes the video server "host:port" from the
 * server_name parameter of QUERY_STRING and makes the exchange seekgate makes for an
 * anonymous change of direction of camera1 (login guest, password guest, descriptor
 * 1, command 5): connect, the three login lines, the reply line, the descriptor, the
 * command frame and the reply frame's header; it prints the same answer, "200". It
 * checks nothing else and reads no file. */

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

static int SendAll(int connection, const char* bytes, size_t count) {
  return send(connection, bytes, count, MSG_NOSIGNAL) == (ssize_t)count;
}

int main(void) {
  const char* query = getenv("QUERY_STRING");
  const char* server = query != NULL ? strstr(query, "server_name=") : NULL;
  if (server == NULL) return 1;
  server += strlen("server_name=");
  char host[64];
  size_t length = strcspn(server, ":&");
  if (length >= sizeof host || server[length] != ':') return 1;
  memcpy(host, server, length);
  host[length] = '\0';

  struct sockaddr_in address;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = inet_addr(host);
  address.sin_port = htons((unsigned short)atoi(server + length + 1));
  const int connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (connection < 0 || connect(connection, (struct sockaddr*)&address, sizeof address) != 0) {
    return 1;
  }
  const int yes = 1;
  setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);

  static const char kFirstLine[] = "c@*17*@ommandarchstream camera1";
  if (!SendAll(connection, kFirstLine, sizeof kFirstLine) || !SendAll(connection, "guest", 6) ||
      !SendAll(connection, "guest", 6)) {
    return 1;
  }
  char reply[401];
  size_t received = 0;
  while (received < 4) {
    const ssize_t count = recv(connection, reply + received, sizeof reply - 1 - received, 0);
    if (count <= 0) return 1;
    received += (size_t)count;
  }
  if (memcmp(reply, "206", 4) != 0) return 1;
  fputs("Content-type: video/kavex\nCache-Control: no-cache\n\n200\n", stdout);
  fflush(stdout);

  static const char kDescriptor[] = {1, 0, 0, 0};
  static const char kFrame[] = {4, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0};
  if (!SendAll(connection, kDescriptor, sizeof kDescriptor) ||
      !SendAll(connection, kFrame, sizeof kFrame)) {
    return 1;
  }
  char header[8];
  received = 0;
  while (received < sizeof header) {
    const ssize_t count = recv(connection, header + received, sizeof header - received, 0);
    if (count <= 0) return 1;
    received += (size_t)count;
  }
  shutdown(connection, SHUT_WR);
  close(connection);
  return 0;
}
