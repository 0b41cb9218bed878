# Shared by run.sh and test.sh: installs what is missing and builds.
# shellcheck shell=bash

VUK_PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
    libsodium-dev libsqlite3-dev libpq-dev zlib1g-dev
    libxmlsec1-dev libqrencode-dev libcurl4-openssl-dev libssl-dev sqlite3 postgresql-client
    qt6-translations-l10n
)
VUK_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev postgresql python3-openpyxl poppler-utils xmlsec1 openssl libreoffice-calc-nogui)

vuk_install() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# vuk_build DIR BUILD_TYPE [cmake options...]
vuk_build() {
    local dir=$1 type=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    cmake --build "$dir" -j "${VUK_JOBS:-$(nproc)}"
}
