# Sourced by the probe's tests: probe_pictures FOLDER makes FOLDER/probe.heic and FOLDER/probe.avif from the
# sample's picture (korvel_sample of KORVEL_NATIVE_BIN) with Debian's heif-enc (libheif-examples), whose x265
# and aom encoders no build of ours has.
probe_pictures() {
  local folder=$1
  "$KORVEL_NATIVE_BIN/korvel_sample" "$folder/sample" >/dev/null
  local picture=("$folder"/sample/*.png)
  heif-enc -q 60 -o "$folder/probe.heic" "${picture[0]}" >/dev/null
  heif-enc -q 60 -A -o "$folder/probe.avif" "${picture[0]}" >/dev/null
}
