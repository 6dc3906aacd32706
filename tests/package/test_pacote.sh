#!/usr/bin/env bash
# The Debian package, end to end on this machine: builds it with CPack from
# the test build (in a scratch folder), checks what it holds and declares,
# installs it with apt-get, runs the installed programs on a database made by
# the installed generator, checks the menu entry, the manual pages and the
# icons, then purges it and checks that nothing of it is left.
#
#   test_pacote.sh BUILD_DIR CPACK VERSION
#
# Exit 77 (a skip for CTest) when it may not run here: no root and no
# passwordless sudo, no apt-get, the package already installed (a user's own
# installation is never touched), a file of the package already on the
# machine, or another run of this test holding the machine.
set -euo pipefail

BUILD=$1
CPACK=$2
VERSAO=$3
PACOTE=rankvendedores

pular() { echo "SKIPPED: $*"; exit 77; }
falhar() { echo "FAILED: $*" >&2; exit 1; }
passo() { echo "-- $*"; }

# --- May it run here? -------------------------------------------------------
if [ "$(id -u)" -eq 0 ]; then
  COMO_ROOT=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  COMO_ROOT=(sudo -n)
else
  pular "installing a package needs root or passwordless sudo"
fi
command -v apt-get >/dev/null 2>&1 && command -v dpkg-deb >/dev/null 2>&1 ||
  pular "not a Debian system (no apt-get or dpkg-deb)"

# The state dpkg knows the package in; empty when it knows nothing of it.
estado_pacote() { dpkg-query -W -f='${db:Status-Status}' "$PACOTE" 2>/dev/null || true; }
instalado_ou_restos() {
  local e
  e=$(estado_pacote)
  [ -n "$e" ] && [ "$e" != not-installed ]
}

# One run at a time on this machine, whichever checkout it comes from: two
# runs would install and purge the same package under each other's feet.
TRAVA=/tmp/rankvendedores-teste-pacote.lock
( : >>"$TRAVA" ) 2>/dev/null || pular "cannot open the lock file $TRAVA"
exec 9>>"$TRAVA"
flock -w 300 9 || pular "another run of this test has held $TRAVA for five minutes"

if instalado_ou_restos; then
  pular "the package $PACOTE is already on this machine (state: $(estado_pacote)); this test does" \
        "not touch an installation it did not make. If it is left over from an interrupted run," \
        "remove it with: apt-get purge $PACOTE"
fi

TMP=$(mktemp -d "${TMPDIR:-/tmp}/rank-pacote.XXXXXX")
TENTOU_INSTALAR=0

# Purges the package. Waits for the dpkg lock (another apt run), holds it
# only for the removal itself.
remover() {
  LC_ALL=C "${COMO_ROOT[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get purge -y -q -o DPkg::Lock::Timeout=300 "$PACOTE" >"$TMP/purge.log" 2>&1
}

# Whatever happens after the installation was tried (a failed check, a
# signal), the package goes again.
limpar() {
  local rc=$?
  if [ "$TENTOU_INSTALAR" -eq 1 ] && instalado_ou_restos; then
    echo "-- removing the package again"
    if ! remover; then
      cat "$TMP/purge.log" >&2
      echo "FAILED: could not remove $PACOTE; remove it by hand: apt-get purge $PACOTE" >&2
      rc=1
    fi
  fi
  rm -rf "$TMP"
  exit "$rc"
}
trap limpar EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# --- Build the package ------------------------------------------------------
passo "building the package with CPack in $TMP/cpack"
if ! "$CPACK" -G DEB --config "$BUILD/CPackConfig.cmake" -B "$TMP/cpack" >"$TMP/cpack.log" 2>&1; then
  cat "$TMP/cpack.log" >&2
  falhar "cpack failed"
fi
shopt -s nullglob
debs=("$TMP"/cpack/"$PACOTE"_*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || falhar "expected one .deb from cpack, found ${#debs[@]}"
DEB=${debs[0]}
passo "$(basename "$DEB")"

# --- What the package declares ----------------------------------------------
campo() { dpkg-deb -f "$DEB" "$1"; }
# The package names of a relation field, one a line, without versions.
nomes() { campo "$1" | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g; /^$/d'; }

[ "$(campo Package)" = "$PACOTE" ] || falhar "Package is '$(campo Package)'"
[ "$(campo Version)" = "$VERSAO" ] || falhar "Version is '$(campo Version)', expected '$VERSAO'"
[ -n "$(campo Maintainer)" ] || falhar "no Maintainer"
[ -n "$(campo Description)" ] || falhar "no Description"
DEPENDE=$(nomes Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libfbclient2 firebird3.0-server-core fonts-dejavu-core; do
  grep -qxF "$p" <<<"$DEPENDE" || falhar "Depends does not name $p: $(campo Depends)"
done
nomes Recommends | grep -qxF fonts-wine || falhar "Recommends does not name fonts-wine: $(campo Recommends)"

# Its paths, relative to /, without "./" and the trailing "/" of folders.
dpkg-deb --fsys-tarfile "$DEB" | tar -t | sed 's|^\./||; s|/$||; /^$/d' >"$TMP/caminhos"
mkdir "$TMP/conteudo"
dpkg-deb -x "$DEB" "$TMP/conteudo"

ESPERADOS=(
  usr/bin/rankvendedores
  usr/bin/retail-devdb
  usr/share/applications/rankvendedores.desktop
  usr/share/icons/hicolor/scalable/apps/rankvendedores.svg
  usr/share/icons/hicolor/48x48/apps/rankvendedores.png
  usr/share/icons/hicolor/256x256/apps/rankvendedores.png
  usr/share/man/man1/rankvendedores.1.gz
  usr/share/man/man1/retail-devdb.1.gz
)
for c in "${ESPERADOS[@]}"; do
  grep -qxF "$c" "$TMP/caminhos" || falhar "the package lacks /$c"
done
fora=$(grep -Ev '^usr(/|$)' "$TMP/caminhos"; grep -E '^usr/local(/|$)' "$TMP/caminhos") || true
[ -z "$fora" ] || falhar "paths outside /usr, or in /usr/local: $fora"
# Tests, benchmarks, GoogleTest, headers, static libraries and the build's own
# tools stay out.
if grep -Ei 'test|bench|gmock|/include/|\.a$|\.h$|render-icon' "$TMP/caminhos"; then
  falhar "the package holds files that belong to the build or the tests (above)"
fi

# Every library the two programs link comes from a package that Depends names.
dono() {  # dono LIBRARY_PATH: the package that ships it (merged /usr: both spellings)
  local c alvo
  alvo=$(readlink -f "$1")
  for c in "$1" "$alvo" "${1#/usr}" "/usr${1#/usr}" "${alvo#/usr}" "/usr${alvo#/usr}"; do
    dpkg-query -S "$c" 2>/dev/null | head -n1 | cut -d: -f1 && return 0
  done
  return 1
}
for programa in rankvendedores retail-devdb; do
  binario="$TMP/conteudo/usr/bin/$programa"
  while read -r lib; do
    caminho=$(ldd "$binario" | awk -v l="$lib" '$1 == l && $2 == "=>" { print $3 } $1 ~ ("/" l "$") { print $1 }' | head -n1)
    [ -n "$caminho" ] && [ "$caminho" != "not" ] || falhar "$programa: $lib not found on this machine"
    p=$(dono "$caminho") || falhar "$programa: no package ships $caminho"
    grep -qxF "$p" <<<"$DEPENDE" || falhar "$programa links $lib of $p, which Depends does not name: $(campo Depends)"
  done < <(readelf -d "$binario" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done

# --- Before installing ------------------------------------------------------
# A file of the package already here (installed by hand, say) would be
# overwritten, and then deleted by the purge: leave such a machine alone.
: >"$TMP/pastas-antes"
while read -r c; do
  if [ -d "$TMP/conteudo/$c" ] && [ ! -L "$TMP/conteudo/$c" ]; then
    [ -d "/$c" ] && echo "$c" >>"$TMP/pastas-antes"
  elif [ -e "/$c" ] || [ -L "/$c" ]; then
    pular "/$c is already on this machine, not from the package"
  fi
done <"$TMP/caminhos"

# Every dependency is installed already (scripts/setup): apt-get must install
# this one package and nothing else, and remove nothing.
LC_ALL=C apt-get install -s -q --no-install-recommends "$DEB" >"$TMP/simulacao.log" 2>&1 ||
  { cat "$TMP/simulacao.log" >&2; falhar "apt-get cannot install the package"; }
acoes=$(grep -E '^(Inst|Remv|Purg) ' "$TMP/simulacao.log" | awk '{ print $1, $2 }' || true)
[ "$acoes" = "Inst $PACOTE" ] ||
  falhar "installing the package would also change other packages (scripts/setup should install them):"$'\n'"$acoes"

# --- Install ----------------------------------------------------------------
# apt's download user reads the file it installs.
chmod 0755 "$TMP" "$TMP/cpack"
chmod 0644 "$DEB"
passo "installing with apt-get"
TENTOU_INSTALAR=1
if ! LC_ALL=C "${COMO_ROOT[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=300 "$DEB" >"$TMP/install.log" 2>&1; then
  if grep -q 'Could not get lock' "$TMP/install.log" && ! instalado_ou_restos; then
    pular "the dpkg lock stayed taken by another program for five minutes"
  fi
  cat "$TMP/install.log" >&2
  falhar "apt-get install failed"
fi
[ "$(estado_pacote)" = installed ] || falhar "after apt-get install, dpkg says: $(estado_pacote)"

# --- The installed programs -------------------------------------------------
passo "running the installed programs"
# A private home: the runs must write nothing of the user's, and nothing at all
# where the settings and the autostart entry would go.
CASA=$TMP/casa
mkdir -p "$CASA/.config" "$TMP/execucao" "$TMP/dados"
chmod 0700 "$TMP/execucao"
rodar() {
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$CASA" XDG_CONFIG_HOME="$CASA/.config" \
    XDG_RUNTIME_DIR="$TMP/execucao" LC_ALL=C.UTF-8 RANK_FB_SERVIDOR_LOCAL= "$@"
}

versao=$(rodar /usr/bin/rankvendedores --version) || falhar "rankvendedores --version failed"
[ "$versao" = "rankvendedores 21.08de" ] || falhar "rankvendedores --version printed '$versao'"

BANCO=$TMP/dados/loja.fdb
INI=$TMP/dados/ConfigGadGet.Ini
rodar /usr/bin/retail-devdb "$BANCO" --orders 500 --ini "$INI" >"$TMP/devdb.log" 2>&1 ||
  { cat "$TMP/devdb.log" >&2; falhar "retail-devdb failed"; }
[ -s "$BANCO" ] && [ -s "$INI" ] || falhar "retail-devdb wrote no database or no settings file"
# The last 90 days: the generator's orders cover the last 120, so the table
# is full on any day of the month.
printf '\n[GadGetABCVendedores]\nPeriodo=4\n' >>"$INI"
ini_antes=$(md5sum <"$INI")
periodo() { echo "Período: $(date -d '-90 days' +%d/%m/%Y) a $(date +%d/%m/%Y)"; }
periodo_antes=$(periodo)

rc=0
rodar /usr/bin/rankvendedores --config "$INI" --report >"$TMP/relatorio.txt" 2>"$TMP/relatorio.err" || rc=$?
if [ $rc -ne 0 ]; then
  cat "$TMP/relatorio.err" >&2
  falhar "rankvendedores --report ended with $rc"
fi
cat "$TMP/relatorio.txt"
# The summary's five names, the period and branch captions, the table's
# seven rows and the totals block.
VERIFICACOES=(
  '^Vendedores Top 5$'
  '^1º [^ ]'
  '^5º [^ ]'
  '^Todas as Filiais$'
  '^1º  [^ ].*R\$ [0-9.,]+ +R\$ [0-9.,]+ +[0-9.,]+%$'
  '^7º  [^ ].*R\$ [0-9.,]+ +R\$ [0-9.,]+ +[0-9.,]+%$'
  '^Total Lucro \(Empresa\): R\$ [0-9.,]+$'
  '^Total Lucro \(Ranking\): R\$ [0-9.,]+$'
  '^% Total \(Ranking\): [0-9.,]+%$'
)
for v in "${VERIFICACOES[@]}"; do
  LC_ALL=C.UTF-8 grep -Eq -- "$v" "$TMP/relatorio.txt" || falhar "the report has no line matching: $v"
done
# The period's dates (a run across midnight may show either day's).
grep -qxF "$periodo_antes" "$TMP/relatorio.txt" || grep -qxF "$(periodo)" "$TMP/relatorio.txt" ||
  falhar "the report does not show the period line '$periodo_antes'"
rodar /usr/bin/rankvendedores --config "$INI" --report --json >"$TMP/relatorio.json" 2>&1 ||
  { cat "$TMP/relatorio.json" >&2; falhar "rankvendedores --report --json failed"; }
grep -q '"lblTotValor3": "' "$TMP/relatorio.json" || falhar "the JSON report lacks lblTotValor3"

[ "$(md5sum <"$INI")" = "$ini_antes" ] || falhar "--report changed the settings file"
for c in "$CASA/.config/autostart" "$CASA/.config/TempBrix"; do
  [ ! -e "$c" ] || falhar "--report wrote $c"
done

# --- Menu entry, manual pages, icons ----------------------------------------
passo "checking the menu entry, the manual pages and the icons"
ENTRADA=/usr/share/applications/rankvendedores.desktop
command -v desktop-file-validate >/dev/null 2>&1 ||
  falhar "desktop-file-validate is missing (package desktop-file-utils; scripts/setup installs it)"
desktop-file-validate "$ENTRADA" || falhar "desktop-file-validate rejects $ENTRADA"
for linha in 'Exec=rankvendedores' 'Icon=rankvendedores' 'Type=Application'; do
  grep -qxF "$linha" "$ENTRADA" || falhar "$ENTRADA lacks the line $linha"
done

for programa in rankvendedores retail-devdb; do
  pagina=/usr/share/man/man1/$programa.1.gz
  [ -s "$pagina" ] || falhar "$pagina is missing"
  if command -v man >/dev/null 2>&1; then
    achada=$(man -w "$programa" 2>/dev/null) || falhar "man -w $programa finds no page"
    [ "$achada" = "$pagina" ] || falhar "man -w $programa gives $achada instead of $pagina"
    avisos=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$pagina" 2>&1 >/dev/null || true)
    [ -z "$avisos" ] || falhar "the page of $programa has roff warnings: $avisos"
  fi
  # Every option that --help lists is documented.
  for opcao in $(rodar "/usr/bin/$programa" --help | grep -oE '^  --[a-z]+' | sort -u); do
    zcat "$pagina" | grep -qF -- "\\-\\-${opcao#--}" ||
      falhar "the page of $programa does not document $opcao"
  done
done

ICONES=/usr/share/icons/hicolor
grep -q '<svg' "$ICONES/scalable/apps/rankvendedores.svg" || falhar "the scalable icon is no SVG picture"
for lado in 48 256; do
  png=$ICONES/${lado}x${lado}/apps/rankvendedores.png
  [ -s "$png" ] || falhar "$png is missing"
  # The PNG signature, then the width and height of the IHDR chunk.
  [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || falhar "$png is no PNG picture"
  medidas=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4 "x" $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$medidas" = "${lado}x${lado}" ] || falhar "$png is $medidas, not ${lado}x${lado}"
done

# --- Remove, and nothing left -----------------------------------------------
passo "purging the package"
if ! remover; then
  cat "$TMP/purge.log" >&2
  falhar "apt-get purge failed"
fi
if instalado_ou_restos; then falhar "after apt-get purge, dpkg still says: $(estado_pacote)"; fi
if dpkg -s "$PACOTE" >/dev/null 2>&1 && dpkg -s "$PACOTE" | grep -q '^Status: install ok installed'; then
  falhar "dpkg -s still finds $PACOTE installed"
fi

restos=()
while read -r c; do
  if [ -d "$TMP/conteudo/$c" ] && [ ! -L "$TMP/conteudo/$c" ]; then
    # A folder the package made goes with it, unless something that is not
    # the package's (a cache written by another package's trigger) keeps it.
    if [ -d "/$c" ] && ! grep -qxF "$c" "$TMP/pastas-antes"; then
      if [ -z "$(ls -A "/$c")" ]; then
        restos+=("/$c/")
      else
        echo "note: /$c/ stays, holding only files of other packages: $(ls -A "/$c" | tr '\n' ' ')"
      fi
    fi
  elif [ -e "/$c" ] || [ -L "/$c" ]; then
    restos+=("/$c")
  fi
done <"$TMP/caminhos"
[ ${#restos[@]} -eq 0 ] || falhar "left behind after the purge: ${restos[*]}"

echo "package test: installed, used and removed $(basename "$DEB")"
