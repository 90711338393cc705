// libde265 as libheif's decoder of HEVC, with worker threads: libheif 1.15's own starts libde265 with one, and a
// single coded image of 34 megapixels then takes two seconds on one core. Its decoded pictures are libde265's
// own, the same samples whatever the threads, so the picture is as before.
#pragma once

namespace korvel::picture {

// The worker threads libde265 decodes each coded image with from now on, at least 1: libheif's decoder is
// registered the first time. A grid's tiles, which libheif decodes side by side, want one each.
void useHevcThreads(int threads);

}  // namespace korvel::picture
