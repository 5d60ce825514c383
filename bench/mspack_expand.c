/* The peer of bench/install.sh: expands SZDD files with libmspack.
 *   bench_mspack_expand OUTDIR FILE...
 * expands each FILE into OUTDIR under its name (the compressed name's last
 * character replaced by the one its header records). Exit status 0, or 1
 * after a message. */
#include <mspack.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  int selftest;
  MSPACK_SYS_SELFTEST(selftest);
  if (selftest != MSPACK_ERR_OK || argc < 2) {
    fprintf(stderr, "usage: bench_mspack_expand OUTDIR FILE...\n");
    return 1;
  }
  struct msszdd_decompressor* d = mspack_create_szdd_decompressor(NULL);
  if (!d) return 1;
  int status = 0;
  for (int i = 2; i < argc && status == 0; ++i) {
    struct msszddd_header* h = d->open(d, argv[i]);
    if (!h) {
      fprintf(stderr, "bench_mspack_expand: %s: error %d\n", argv[i], d->last_error(d));
      status = 1;
      break;
    }
    const char* base = strrchr(argv[i], '/');
    base = base ? base + 1 : argv[i];
    char out[4096];
    int n = snprintf(out, sizeof out, "%s/%s", argv[1], base);
    if (n <= 0 || (size_t)n >= sizeof out) status = 1;
    if (status == 0 && h->missing_char && out[n - 1] == '_') out[n - 1] = h->missing_char;
    if (status == 0 && d->extract(d, h, out) != MSPACK_ERR_OK) {
      fprintf(stderr, "bench_mspack_expand: %s: error %d\n", argv[i], d->last_error(d));
      status = 1;
    }
    d->close(d, h);
  }
  mspack_destroy_szdd_decompressor(d);
  return status;
}
