#!/usr/bin/env bash
# Builds what is missing and runs the reference game server in the
# foreground on 127.0.0.1; it prints one line once it listens and stops on
# SIGTERM or Ctrl-C.
#   scripts/server.sh --port 8080 --db scores.db
#   scripts/server.sh --port 8080 --pg "host=/run/postgresql dbname=kestrune"
#   scripts/server.sh --instances 4 --port 8080 --pg "host=/run/postgresql dbname=kestrune"
# With --instances N, N server processes on one PostgreSQL database sit
# behind nginx on --port (0: a free port); it prints the balancer's line,
# then one line per instance ("instance K pid PID port PORT").
# Further options (--gifts, --static, --threads, limits; kestrune-server
# --help lists them) go to every server as they stand.
# KESTRUNE_SERVER_BIN names a server already built (the tests use it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/server"

instances=1
port=8080
server_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --instances) instances="${2:-}"; shift ;;
    --port) port="${2:-}"; shift ;;
    *) server_args+=("$1") ;;
  esac
  shift
done
if ! [[ "$instances" =~ ^[0-9]+$ ]] || [ "$instances" -lt 1 ] || [ "$instances" -gt 64 ]; then
  echo "server.sh: --instances needs a number from 1 to 64" >&2
  exit 2
fi

pg=0
for a in "${server_args[@]}"; do [ "$a" = "--pg" ] && pg=1; done
if [ "$instances" -gt 1 ] && [ "$pg" = 0 ]; then
  echo "server.sh: --instances needs --pg: the processes share one PostgreSQL database" >&2
  exit 2
fi

server="${KESTRUNE_SERVER_BIN:-}"
if [ -z "$server" ]; then
  # Build output goes to stderr, so the server's line is all that stdout shows.
  {
    bash "$root/scripts/install-deps.sh"
    if [ ! -f "$build/CMakeCache.txt" ]; then
      cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_TESTS=OFF -DKESTRUNE_BENCH=OFF
    fi
    jobs="$(nproc)"; [ "$jobs" -gt 6 ] && jobs=6
    cmake --build "$build" --target kestrune-server -j "$jobs"
  } >&2
  server="$build/kestrune-server"
fi

if [ "$instances" = 1 ]; then
  exec "$server" --host 127.0.0.1 --port "$port" "${server_args[@]}"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/kestrune-servers-XXXXXX")"
pids=()
stop_all() {
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop_all EXIT
trap 'exit 0' INT TERM

# Each instance on its own free port; the balancer is the only client they
# see, so they take the client's address from the header it sets.
ports=()
for k in $(seq "$instances"); do
  "$server" --host 127.0.0.1 --port 0 --trusted-proxy 127.0.0.1 "${server_args[@]}" \
    >"$work/instance$k.out" 2>"$work/instance$k.err" &
  pids+=($!)
done
for k in $(seq "$instances"); do
  found=""
  for _ in $(seq 400); do
    found="$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/instance$k.out" 2>/dev/null | head -n 1 || true)"
    [ -n "$found" ] && break
    kill -0 "${pids[$((k - 1))]}" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$found" ]; then
    echo "server.sh: instance $k did not start: $(head -n 1 "$work/instance$k.err")" >&2
    exit 1
  fi
  ports+=("${found##*:}")
done

if [ "$port" = 0 ]; then
  port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
fi
nginx_bin="$(command -v nginx || echo /usr/sbin/nginx)"
{
  [ "$(id -u)" = 0 ] && echo "user root;"
  cat <<CONF
worker_processes 2;
pid $work/nginx.pid;
daemon off;
events { worker_connections 16384; }
http {
  access_log off;
  client_body_temp_path $work/body;
  proxy_temp_path $work/proxy;
  fastcgi_temp_path $work/fastcgi;
  uwsgi_temp_path $work/uwsgi;
  scgi_temp_path $work/scgi;
  upstream kestrune {
$(for p in "${ports[@]}"; do echo "    server 127.0.0.1:$p max_fails=1 fail_timeout=10s;"; done)
    keepalive 64;
  }
  server {
    listen 127.0.0.1:$port;
    location / {
      proxy_pass http://kestrune;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header Host \$host;
      # Set, not appended: the instances trust only this one entry.
      proxy_set_header X-Forwarded-For \$remote_addr;
      # A request an instance could not answer (it stopped, it refused the
      # connection) goes to the next one. A repeated post is harmless: one
      # that does not beat the device's best changes nothing.
      proxy_next_upstream error timeout http_502 http_503;
      proxy_next_upstream_tries $instances;
      proxy_connect_timeout 2s;
    }
  }
}
CONF
} >"$work/nginx.conf"
"$nginx_bin" -p "$work" -c "$work/nginx.conf" -e "$work/nginx.err" &
pids+=($!)
for _ in $(seq 200); do
  python3 -c 'import socket,sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1)' "$port" 2>/dev/null && break
  kill -0 "${pids[-1]}" 2>/dev/null || { echo "server.sh: nginx did not start: $(tail -n 1 "$work/nginx.err")" >&2; exit 1; }
  sleep 0.05
done

echo "kestrune-server balancer listening on http://127.0.0.1:$port ($instances instances)"
for k in $(seq "$instances"); do
  echo "instance $k pid ${pids[$((k - 1))]} port ${ports[$((k - 1))]}"
done
# Serves until a stop signal; an instance that ends leaves the others serving.
wait "${pids[-1]}" || true
