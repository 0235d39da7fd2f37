#!/usr/bin/env bash
# Runs brimvale-standin as scripts do: reads its origin line, fetches the verification page over
# HTTPS trusting only the printed CA file, asks for an e-mail code with the page's token and
# finds that code printed.
#   run_standin_test.sh PATH-TO-brimvale-standin
set -euo pipefail
standin=$1
work=$(mktemp -d)
cleanup() {
    if [[ -n "${pid:-}" ]]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

"$standin" --ca-dir "$work/ca" >"$work/out" 2>"$work/err" &
pid=$!
line=""
for _ in $(seq 100); do
    line=$(grep -m1 '^standin ready ' "$work/out" || true)
    [[ -n "$line" ]] && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/err" >&2; echo "the stand-in exited" >&2; exit 1; }
    sleep 0.1
done
[[ -n "$line" ]] || { echo "no origin line" >&2; exit 1; }
[[ "$line" =~ ^standin\ ready\ origin=(https://127\.0\.0\.1:[0-9]+)\ ca=(.+)$ ]] || { echo "bad line: $line" >&2; exit 1; }
origin=${BASH_REMATCH[1]}
ca=${BASH_REMATCH[2]}
[[ "$ca" == "$work/ca/standin-ca.pem" ]] || { echo "unexpected CA path $ca" >&2; exit 1; }

page=$(curl --silent --show-error --fail --cacert "$ca" "$origin/v1/auth/turnstile")
token=$(sed -n 's/.*brimvale-turnstile:\/\/result?status=success&token=\([A-Za-z0-9_-]*\).*/\1/p' <<<"$page" | head -1)
[[ ${#token} -eq 43 ]] || { echo "no token in the page" >&2; exit 1; }

nonce=$(head -c 32 /dev/urandom | base64 | tr '+/' '-_' | tr -d '=')
reply=$(curl --silent --show-error --cacert "$ca" -H 'X-Brimvale-Environment: local' \
    -H 'Content-Type: application/json' \
    --data "{\"email\":\"run@example.com\",\"client_nonce\":\"$nonce\",\"turnstile_token\":\"$token\"}" \
    "$origin/v1/auth/email/request")
[[ "$reply" == *'"challenge_id"'* ]] || { echo "unexpected reply: $reply" >&2; exit 1; }
for _ in $(seq 50); do
    grep -q '^standin: e-mail code for run@example.com: [0-9]\{6\}$' "$work/out" && break
    sleep 0.1
done
grep -q '^standin: e-mail code for run@example.com: [0-9]\{6\}$' "$work/out" || { echo "no code printed" >&2; exit 1; }

# The signalling socket is served beside the API: the upgrade is taken, not answered 404.
upgrade=$(curl --silent --show-error --cacert "$ca" --max-time 3 --include --no-buffer --http1.1 \
    -H 'Connection: Upgrade' -H 'Upgrade: websocket' -H 'Sec-WebSocket-Version: 13' \
    -H 'Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==' -H 'X-Brimvale-Environment: local' \
    "$origin/ws" 2>/dev/null | head -1 | tr -d '\r' || true)
[[ "$upgrade" == "HTTP/1.1 101"* ]] || { echo "no signalling on /ws: ${upgrade:-no answer}" >&2; exit 1; }

# The server refuses a client that does not trust its CA.
if curl --silent --output /dev/null "$origin/v1/auth/turnstile"; then
    echo "a client without the CA file was served" >&2
    exit 1
fi
echo "ok: $origin"
