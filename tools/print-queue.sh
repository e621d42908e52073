#!/usr/bin/env bash
# A private CUPS server whose queues write each job to a PDF file, so that the
# printing tests print on a real printer. Wine reaches it through
# CUPS_SERVER=DIR/cups.sock.
#   print-queue.sh start DIR          two queues: Cofferly_PDF (the default,
#                                     DIR/out/job.pdf) and Cofferly_Other
#                                     (DIR/out/other.pdf); each job replaces
#                                     its file
#   print-queue.sh read DIR NAME SEC  waits up to SEC seconds for
#                                     DIR/out/NAME.pdf with no job pending,
#                                     then writes DIR/read/NAME.info (pdfinfo)
#                                     and NAME.txt (pdftotext -layout), empty
#                                     when nothing came, and NAME.done last
#   print-queue.sh stop DIR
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
    lpadmin -p "$queue" -v "file:$dir/out/job.pdf" -P "$ppd" -E 2>/dev/null
    lpadmin -p Cofferly_Other -v "file:$dir/out/other.pdf" -P "$ppd" -E 2>/dev/null
    lpadmin -d "$queue"
    echo "print queue $queue at $dir (CUPS_SERVER=$dir/cups.sock)"
    ;;
read)
    name=${3:?name}
    seconds=${4:-10}
    export CUPS_SERVER=$dir/cups.sock
    pdf=$dir/out/$name.pdf
    settled() { [ -s "$pdf" ] && [ -z "$(lpstat -o 2>/dev/null)" ]; }
    for _ in $(seq $((seconds * 10))); do
        settled && break
        sleep 0.1
    done
    mkdir -p "$dir/read"
    rm -f "$dir/read/$name".*
    if settled; then
        pdfinfo "$pdf" >"$dir/read/$name.info" 2>&1
        pdftotext -layout "$pdf" "$dir/read/$name.txt" 2>/dev/null
    else
        : >"$dir/read/$name.info"
        : >"$dir/read/$name.txt"
    fi
    touch "$dir/read/$name.done"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|read|stop DIR ..." >&2
    exit 2
    ;;
esac
