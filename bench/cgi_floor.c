/* The floor of the CGI model: the least a CGI program can do, one process
 * that prints a fixed answer of the same shape as the kit's programs and
 * ends. Any CGI program costs at least this much per request. */

#include <stdio.h>

int main(void) {
  fputs("Content-type: video/kavex\nCache-Control: no-cache\n\n200\n", stdout);
  return 0;
}
