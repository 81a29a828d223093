#!/usr/bin/env bash
# Installs every Debian package the suite needs to build, test and run.
# Safe to run again: only missing packages are installed.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential g++ cmake ninja-build ccache pkg-config git
  # windows, printing, PDF viewing
  qt6-base-dev qt6-pdf-dev libqt6pdf6 libgl-dev
  # Qt's own dialogs (file, print, buttons) in Polish
  qt6-translations-l10n
  # report barcodes; PDF text and page pictures for the report tests
  libzint-dev poppler-utils
  # reading the printed Data Matrix and interleaved 2 of 5 codes back in the report tests
  dmtx-utils zbar-tools
  # database: client library, embedded engine and the network server
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  # XML, signatures, TLS, HTTP
  libxml2-dev libxml2-utils libxmlsec1-dev libxslt1-dev libssl-dev libcurl4-openssl-dev
  # signatures: xmlsec tool for checks, PKCS#11 tokens (SoftHSM for the tests)
  libxmlsec1-openssl xmlsec1 libp11-kit-dev p11-kit softhsm2 libengine-pkcs11-openssl gnutls-bin
  # the SOAP 1.1 envelope schema the tests validate the P1 envelopes against
  xmltooling-schemas
  # JSON, regular expressions, compression, pictures, archives
  nlohmann-json3-dev libpcre2-dev zlib1g-dev libjpeg-dev libzip-dev
  # spreadsheet export of grids
  libxlsxwriter-dev
  # dBase tables of the file imports
  libshp-dev
  # DICOM: images, network exchange, and the peers the tests talk to
  libdcmtk-dev dcmtk
  # video clips among the attachments
  qt6-multimedia-dev
  # TIFF and other picture readers of the attachments
  qt6-image-formats-plugins
  # scanning: SANE and its test backend (libsane1), scanimage for checks
  libsane-dev libsane1 sane-utils
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev libcpp-httplib-dev
  # the tests' check of the FHIR resources against the published FHIR R4 JSON schema
  python3-jsonschema
  # the Polish locale, for the tests that write numbers under it
  locales
)

# The workstations run with pl_PL.UTF-8; the tests that check locale-free
# output switch to it.
polish_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$'; then
    S=""
    if [ "$(id -u)" -ne 0 ]; then S="sudo"; fi
    $S localedef -i pl_PL -f UTF-8 pl_PL.UTF-8 || true
  fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install: all packages present"
  polish_locale
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "install: installing ${missing[*]}"
$SUDO apt-get update -qq
# The server package must not prompt for a SYSDBA password.
echo "firebird3.0-server shared/firebird/enabled boolean false" | $SUDO debconf-set-selections 2>/dev/null || true
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
polish_locale
