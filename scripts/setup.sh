#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the client need.
# Idempotent: packages already present are skipped without touching apt.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config ccache lld lld-15
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # base engine layer: window, GL ES 2.0 through EGL, software rasteriser
  libsdl2-dev libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  # containers, compression, images
  uthash-dev zlib1g-dev libpng-dev libjpeg62-turbo-dev libwebp-dev libminizip-dev libtinyxml2-dev
  # engine library: digests, HTTP
  libssl-dev libcurl4-openssl-dev
  # audio: OpenAL Soft, sound decoding, Speex voice
  libopenal-dev libopenal1 libsndfile1-dev libspeex-dev libspeexdsp-dev
  # content tools: font sheets
  libfreetype-dev fonts-wqy-microhei
  # game: scripts and bindings, JSON, the RC5 cipher, intro video, the desktop secret store
  liblua5.1-0-dev libtolua++5.1-dev libjansson-dev libcrypto++-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libsecret-1-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
