# Sourced by the Wine tests that start the project's Windows programs: needs KORVEL_WINDOWS_BIN, a Wine session
# in the environment and the test's scratch folder in $work.

# The Windows form of a host path under Wine's drive Z:, which is the host's root folder.
win() { printf 'Z:%s' "${1//\//\\}"; }

# run_windows PROGRAM.exe ARGUMENT...: starts PROGRAM.exe of KORVEL_WINDOWS_BIN with one exact command line, a
# host path (an argument that begins with /) quoted in its Windows form, any other argument as it is.
# run_command_line.exe starts the line given in UTF-8, so no argument passes through the ANSI code page on its
# way. Sets status; what the program printed is in $work/stdout and $work/stderr.
run_windows() {
  local line="\"$(win "$KORVEL_WINDOWS_BIN/$1")\""
  shift
  for argument in "$@"; do
    if [[ $argument == /* ]]; then line+=" \"$(win "$argument")\""; else line+=" $argument"; fi
  done
  status=0
  printf '%s' "$line" | wine "$KORVEL_WINDOWS_BIN/run_command_line.exe" >"$work/stdout" 2>"$work/stderr" ||
    status=$?
}
