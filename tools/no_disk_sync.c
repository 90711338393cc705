/* Preloaded by scripts/benchmark.sh into one of two otherwise equal runs, so that the difference between
 * them is what the save's waits for the disk cost: here fsync and fdatasync return at once. */
int fsync(int fd) {
    (void)fd;
    return 0;
}

int fdatasync(int fd) {
    (void)fd;
    return 0;
}
