#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs what was installed from there.
# Usage: tests/install/install_test.sh BUILD_DIR      (ctest runs it as install.TemporaryPrefix)
set -euo pipefail
build="$1"
work=$(mktemp -d "${TMPDIR:-/tmp}/dialbridge-install-XXXXXX")
gateway_pid=""
cleanup() {
  [[ -n "$gateway_pid" ]] && kill "$gateway_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install test: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }

app_id=org.dialbridge.Dialbridge
for file in bin/dialbridge bin/dialbridge-gateway \
            share/dialbridge/LOCALLanguage_en.plist share/dialbridge/LOCALLanguage_zh-Hans.plist \
            share/dialbridge/public_key.pem share/dialbridge/pinyin_readings.txt share/dialbridge/images/host.svg \
            share/applications/$app_id.desktop share/icons/hicolor/scalable/apps/$app_id.svg \
            share/metainfo/$app_id.metainfo.xml share/man/man1/dialbridge.1 share/man/man1/dialbridge-gateway.1 \
            lib/dialbridge/libdialbridge_addressbook_ebook.so \
            bin/dialbridge-cli share/bash-completion/completions/dialbridge-cli \
            share/zsh/vendor-completions/_dialbridge-cli; do
  [[ -e "$prefix/$file" ]] || fail "$file is not installed"
done
echo "installed files: ok"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (Debian package desktop-file-utils)"
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "the .desktop file is not valid"
grep -q '^Categories=.*Network;.*Telephony;' "$prefix/share/applications/$app_id.desktop" || fail "categories"
grep -q "^MimeType=x-scheme-handler/tel;" "$prefix/share/applications/$app_id.desktop" || fail "the tel: handler"
grep -q "^Exec=dialbridge %u" "$prefix/share/applications/$app_id.desktop" || fail "the link on the command line"
echo "desktop-file-validate: ok"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" 2>&1 \
    || { cat "$work/appstream.log"; fail "the metainfo is not valid"; }
  echo "appstreamcli validate: ok"
else
  echo "appstreamcli validate: skipped (no appstreamcli)"
fi

# The programs run with nothing pointing at the build tree: no resources variable, no data
# folders, a fresh HOME.
export HOME="$work/home" XDG_DATA_DIRS="$work/no-such-folder"
mkdir -p "$HOME"
unset DIALBRIDGE_RESOURCES DIALBRIDGE_EBOOK_MODULE XDG_DATA_HOME XDG_CACHE_HOME DBUS_SESSION_BUS_ADDRESS
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

"$prefix/bin/dialbridge" --screenshot "$work/shot.png" --verbose >"$work/app.log" 2>&1 \
  || { tail -20 "$work/app.log"; fail "the installed app did not draw its screenshot"; }
[[ -s "$work/shot.png" ]] || fail "no screenshot written"
grep -q "resources in $prefix/share/dialbridge\$" "$work/app.log" \
  || { grep "resources in" "$work/app.log"; fail "the installed app does not read the installed resources"; }
grep -q "no image" "$work/app.log" && { grep "no image" "$work/app.log"; fail "images missing"; }
# A screenshot without --home leaves the user's home alone.
[[ ! -e "$HOME/.local/share/dialbridge" ]] || fail "--screenshot wrote into the real home"
echo "installed app --screenshot: ok"

"$prefix/bin/dialbridge-gateway" --port 0 --verbose >"$work/gateway.log" 2>&1 &
gateway_pid=$!
url=""
for _ in $(seq 100); do
  url=$(sed -n 's/^listening on //p' "$work/gateway.log")
  [[ -n "$url" ]] && break
  kill -0 "$gateway_pid" 2>/dev/null || { cat "$work/gateway.log"; fail "the installed gateway stopped"; }
  sleep 0.1
done
[[ -n "$url" ]] || fail "the installed gateway did not start listening"
grep -q "resources in $prefix/share/dialbridge\$" "$work/gateway.log" || fail "the gateway does not read the installed resources"
hostport=${url#http://}
exec 3<>"/dev/tcp/${hostport%:*}/${hostport##*:}"
printf 'GET /confmobilegw/ios/help.htm HTTP/1.0\r\nHost: %s\r\n\r\n' "$hostport" >&3
read -r status <&3
exec 3<&-
[[ "$status" == *" 200 "* ]] || fail "the installed gateway answered: $status"
kill -TERM "$gateway_pid"
wait "$gateway_pid" || fail "the gateway did not stop cleanly"
gateway_pid=""
grep -q '^stopped$' "$work/gateway.log" || fail "the gateway did not say it stopped"
echo "installed gateway --port 0: ok"
echo "install test: passed"
