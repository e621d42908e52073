#!/usr/bin/env bash
# Starts (or stops) a private CUPS server with one queue that writes each job
# to a PDF file, so that the printing tests print on a real printer. Wine
# reaches it through CUPS_SERVER=DIR/cups.sock.
#   print-queue.sh start DIR | print-queue.sh stop DIR
# The queue is DIR's "Cofferly_PDF"; each job replaces DIR/out/job.pdf.
set -euo pipefail
dir=${2:?folder}
queue=Cofferly_PDF
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd

stop() {
    if [ -f "$dir/cupsd.pid" ]; then
        kill "$(cat "$dir/cupsd.pid")" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$(cat "$dir/cupsd.pid")" 2>/dev/null || break
            sleep 0.1
        done
        rm -f "$dir/cupsd.pid"
    fi
}

case ${1:?start or stop} in
start)
    stop
    if ! command -v cupsd >/dev/null || [ ! -f "$ppd" ]; then
        echo "print-queue: cups or cups-filters missing (tools/ensure-packages.sh installs them)" >&2
        exit 1
    fi
    rm -rf "$dir"
    mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state,log,out}
    # The filters run as lp and write the output file.
    chmod 0777 "$dir/out" "$dir/spool/tmp"
    cat >"$dir/etc/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
PageLogFormat %p %j %P
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat >"$dir/etc/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
CONF
    cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" </dev/null >"$dir/log/cupsd.out" 2>&1 &
    echo $! >"$dir/cupsd.pid"
    export CUPS_SERVER=$dir/cups.sock
    for _ in $(seq 100); do
        [ -S "$dir/cups.sock" ] && lpstat -r >/dev/null 2>&1 && break
        sleep 0.1
    done
    lpadmin -p "$queue" -v "file:$dir/out/job.pdf" -P "$ppd" -E
    lpadmin -d "$queue"
    echo "print queue $queue at $dir (CUPS_SERVER=$dir/cups.sock)"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
