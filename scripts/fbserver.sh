#!/usr/bin/env bash
# A private Firebird server for the network tests: its own folder, config,
# lock directory, port and security database with a SYSDBA password made up
# for this run (kept in a 0600 file, never printed).
#   fbserver.sh start|stop|env|status [folder]
# Folder: argument, else $QEL_FB_DIR, else <build dir>/fbserver.
# QEL_FB_PORT chooses the port (default: first free one from 3057).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmd=${1:-}
dir=${2:-${QEL_FB_DIR:-${QEL_BUILD_DIR:-$top/build}/fbserver}}
# The server runs from its own root: a relative folder would name another place.
dir=$(realpath -m "$dir")
fbroot=${QEL_FB_ROOT:-/usr/lib/x86_64-linux-gnu/firebird/3.0}
server=${QEL_FB_SERVER:-/usr/sbin/firebird}
isql=${QEL_FB_ISQL:-$(command -v isql-fb || command -v isql || true)}

die() { echo "fbserver: $*" >&2; exit 1; }

port_in_use() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && { exec 3>&- 3<&- || true; return 0; }
    return 1
}

# The recorded server process exists and is not a zombie (kill -0 succeeds
# on a zombie and on an unrelated process that reused the pid).
server_alive() {
    [[ -f $dir/server.pid ]] || return 1
    local pid state exe
    pid=$(cat "$dir/server.pid")
    [[ $pid =~ ^[0-9]+$ ]] || return 1
    state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1) || return 1
    [[ -n $state && $state != Z && $state != X ]] || return 1
    exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || return 1
    [[ $(basename "$exe") == $(basename "$server") ]]
}

# Alive and taking connections on its port.
running() {
    server_alive && [[ -f $dir/port ]] && port_in_use "$(cat "$dir/port")"
}

instance_env() {
    export FIREBIRD="$dir/root"
    export FIREBIRD_LOCK="$dir/lock"
    export FIREBIRD_TMP="$dir/tmp"
    export FIREBIRD_MSG="$fbroot"
}

write_config() {
    local port=$1
    mkdir -p "$dir/root" "$dir/lock" "$dir/tmp" "$dir/data"
    chmod 0700 "$dir" "$dir/lock" "$dir/tmp" "$dir/data"
    local item
    for item in plugins UDF lib firebird.msg plugins.conf fbtrace.conf; do
        if [[ -e $fbroot/$item ]]; then ln -sfn "$fbroot/$item" "$dir/root/$item"; fi
    done
    # The server reads the character-set config from the distribution but
    # loads the module from under its root.
    rm -rf "$dir/root/intl"
    mkdir -p "$dir/root/intl"
    cp "$fbroot/intl/libfbintl.so" "$dir/root/intl/libfbintl.so"
    cp "$fbroot/intl/fbintl.conf" "$dir/root/intl/fbintl.conf"
    cat >"$dir/root/firebird.conf" <<CONF
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $port
RemoteAuxPort = 0
ServerMode = Super
AuthServer = Srp
AuthClient = Srp
UserManager = Srp
WireCrypt = Enabled
UdfAccess = None
SecurityDatabase = $dir/security3.fdb
CONF
    cat >"$dir/root/databases.conf" <<CONF
security.db = $dir/security3.fdb
$dir/security3.fdb = $dir/security3.fdb
{
	RemoteAccess = false
	SecurityDatabase = $dir/security3.fdb
}
CONF
}

init_security() {
    # A fresh security database and a random SYSDBA password, set through
    # the embedded engine before the server listens.
    local pw
    pw=$(head -c 24 /dev/urandom | od -An -tx1 | tr -d ' \n')
    rm -f "$dir/security3.fdb"
    umask 077
    printf '%s\n' "$pw" >"$dir/password"
    chmod 0600 "$dir/password"
    # Output dropped: an echoed statement would show the password.
    if ! "$isql" -q -bail -user SYSDBA >/dev/null 2>&1 <<SQL
CREATE DATABASE '$dir/security3.fdb' DEFAULT CHARACTER SET UTF8;
CREATE USER SYSDBA PASSWORD '$pw' USING PLUGIN Srp;
COMMIT;
SQL
    then
        die "security database not initialised in $dir"
    fi
}

start() {
    [[ -x $server ]] || die "no server binary at $server"
    [[ -n $isql ]] || die "isql not found"
    if running; then
        return 0
    fi
    # A server that is alive but does not answer is stopped before a new one.
    stop
    local port=${QEL_FB_PORT:-}
    if [[ -z $port ]]; then
        port=3057
        while port_in_use "$port"; do port=$((port + 1)); done
    elif port_in_use "$port"; then
        die "port $port is in use"
    fi
    mkdir -p "$dir"
    write_config "$port"
    instance_env
    init_security
    echo "$port" >"$dir/port"
    setsid "$server" >"$dir/server.log" 2>&1 </dev/null &
    echo $! >"$dir/server.pid"
    local i
    for i in $(seq 1 100); do
        port_in_use "$port" && return 0
        server_alive || die "server ended at start, see $dir/server.log"
        sleep 0.1
    done
    stop
    die "server did not listen on port $port"
}

stop() {
    if server_alive; then
        local pid
        pid=$(cat "$dir/server.pid")
        kill "$pid" 2>/dev/null || true
        local i
        for i in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$dir/server.pid" "$dir/password"
}

case $cmd in
start) start ;;
stop) stop ;;
status) running && echo "running on port $(cat "$dir/port")" || { echo "stopped"; exit 1; } ;;
env)
    running || die "not running"
    echo "export QEL_FB_HOST=127.0.0.1"
    echo "export QEL_FB_PORT=$(cat "$dir/port")"
    echo "export QEL_FB_USER=SYSDBA"
    echo "export QEL_FB_PASSWORD_FILE=$dir/password"
    ;;
*) die "usage: fbserver.sh start|stop|env|status [folder]" ;;
esac
