#!/usr/bin/env bash
# A private lab for anything that broadcasts: two network namespaces, NAME-a (10.77.0.1/24) and
# NAME-b (10.77.0.2/24), joined by a veth pair whose ends are created directly inside them, so the
# host namespace's interfaces and routes are never touched.
set -euo pipefail

readonly IF_PREFIX=lab-   # interface names are per namespace: lab-a in NAME-a, lab-b in NAME-b
readonly ADDR_A=10.77.0.1/24
readonly ADDR_B=10.77.0.2/24
# Without a route for it, sendto(255.255.255.255) fails with ENETUNREACH.
readonly BROADCAST_ROUTE=255.255.255.255/32

usage() {
    cat <<'EOF'
Usage: lab.sh COMMAND NAME [ARGS...]   (as root)

  up NAME              create namespaces NAME-a (10.77.0.1/24, interface lab-a) and NAME-b
                       (10.77.0.2/24, interface lab-b) joined by a veth pair, loopback up in
                       both, and a route 255.255.255.255/32 on each veth
  exec NAME a|b CMD... run CMD inside NAME-a or NAME-b
  down NAME            kill what still runs in the namespaces and delete them (idempotent)
  run NAME CMD...      up, run CMD on the host with LAB_NAME=NAME and LAB=<this script>
                       exported, then down, also on failure or signal; exits with CMD's status
  route-del NAME a|b   remove the broadcast route of that side (sends to 255.255.255.255 then
                       fail with ENETUNREACH)
  route-add NAME a|b   restore it

NAME: letters, digits, '.', '_' and '-', at most 40 characters; make it unique per test (e.g.
include the PID) so that tests run in parallel.
EOF
}

die() {
    echo "lab.sh: $*" >&2
    exit 1
}

check_name() {
    [[ ${1:-} =~ ^[A-Za-z0-9._-]{1,40}$ ]] || die "invalid lab name '${1:-}' (see lab.sh --help)"
}

check_side() {
    [[ ${1:-} == a || ${1:-} == b ]] || die "side must be 'a' or 'b', not '${1:-}'"
}

require_tools() {
    ((EUID == 0)) || die "must run as root: it creates network namespaces"
    command -v ip >/dev/null || die "'ip' (iproute2) not found"
}

ns_exists() {
    [[ -e /run/netns/$1 ]]
}

require_ns() {
    ns_exists "$1" || die "network namespace $1 does not exist (run 'lab.sh up' first)"
}

configure_pair() {
    local name=$1 side
    ip -n "$name-a" link add "${IF_PREFIX}a" type veth peer name "${IF_PREFIX}b" netns "$name-b" &&
        ip -n "$name-a" addr add "$ADDR_A" dev "${IF_PREFIX}a" &&
        ip -n "$name-b" addr add "$ADDR_B" dev "${IF_PREFIX}b" || return 1
    for side in a b; do
        ip -n "$name-$side" link set lo up &&
            ip -n "$name-$side" link set "${IF_PREFIX}$side" up &&
            ip -n "$name-$side" route add "$BROADCAST_ROUTE" dev "${IF_PREFIX}$side" || return 1
    done
}

lab_up() {
    local name=$1 side
    for side in a b; do
        ! ns_exists "$name-$side" || die "network namespace $name-$side exists already"
    done
    for side in a b; do
        if ! ip netns add "$name-$side"; then
            lab_down "$name"
            die "cannot create network namespace $name-$side"
        fi
    done
    if ! configure_pair "$name"; then
        lab_down "$name"
        die "cannot set up the veth pair of lab $name"
    fi
}

# Processes still inside a namespace would keep it alive after 'ip netns del'.
kill_ns_processes() {
    local ns=$1 pids round
    for round in term 2 3 4 5 6 7 8 9 10 kill; do
        mapfile -t pids < <(ip netns pids "$ns" 2>/dev/null | grep -vx -e "$$" -e "$BASHPID")
        ((${#pids[@]})) || return 0
        if [[ $round == term ]]; then
            kill -TERM "${pids[@]}" 2>/dev/null || true
        elif [[ $round == kill ]]; then
            kill -KILL "${pids[@]}" 2>/dev/null || true
        else
            sleep 0.1
        fi
    done
}

lab_down() {
    local name=$1 side
    for side in a b; do
        ns_exists "$name-$side" || continue
        kill_ns_processes "$name-$side"
        ip netns del "$name-$side" || echo "lab.sh: could not delete namespace $name-$side" >&2
    done
}

lab_exec() {
    local name=$1 side=${2:-}
    shift
    (($#)) && shift
    check_side "$side"
    (($#)) || die "exec needs a command"
    require_ns "$name-$side"
    exec ip netns exec "$name-$side" "$@"
}

lab_run() {
    local name=$1 child='' status
    shift
    (($#)) || die "run needs a command"
    lab_up "$name"
    # shellcheck disable=SC2317  # called through the traps
    cleanup() {
        if [[ -n $child ]] && kill -0 "$child" 2>/dev/null; then
            kill -TERM "$child" 2>/dev/null || true
            wait "$child" 2>/dev/null || true
        fi
        lab_down "$name"
    }
    trap cleanup EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    LAB_NAME=$name LAB=$(readlink -f "$0") "$@" &
    child=$!
    set +e
    wait "$child"
    status=$?
    set -e
    child=
    exit "$status"
}

lab_route() {
    local action=$1 name=$2 side=${3:-} ns dev
    check_side "$side"
    ns=$name-$side
    dev=${IF_PREFIX}$side
    require_ns "$ns"
    if [[ $action == add ]]; then
        ip -n "$ns" route replace "$BROADCAST_ROUTE" dev "$dev"
    elif [[ -n $(ip -n "$ns" route show "$BROADCAST_ROUTE" dev "$dev") ]]; then
        ip -n "$ns" route del "$BROADCAST_ROUTE" dev "$dev"
    fi
}

main() {
    local command=${1:-}
    case $command in
    -h | --help | help)
        usage
        return 0
        ;;
    up | down | exec | run | route-add | route-del) ;;
    *)
        usage >&2
        return 2
        ;;
    esac
    shift
    check_name "${1:-}"
    require_tools
    local name=$1
    shift
    case $command in
    up) lab_up "$name" ;;
    down) lab_down "$name" ;;
    exec) lab_exec "$name" "$@" ;;
    run) lab_run "$name" "$@" ;;
    route-add) lab_route add "$name" "$@" ;;
    route-del) lab_route del "$name" "$@" ;;
    esac
}

main "$@"
