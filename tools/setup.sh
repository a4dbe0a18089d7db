# Sourced by run.sh and test.sh: installs the Debian packages the game needs
# that are not installed yet (apt-get; through sudo when not root).

quelvane_install_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

QUELVANE_BUILD_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libstb-dev)
# Building the Debian package needs dpkg-dev (dpkg-shlibdeps); the install
# check validates the desktop files and runs lintian on the package.
QUELVANE_PACKAGE_PACKAGES=(dpkg-dev file man-db desktop-file-utils appstream lintian)
QUELVANE_TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xdotool x11-apps x11-utils clang-format clang-tidy "${QUELVANE_PACKAGE_PACKAGES[@]}")
