; The installer of the gadget for Windows (NSIS, Unicode). Built by
; scripts/build-windows:
;   makensis -DPASTA=<folder with the programs> -DARQUIVOS=<list.nsh>
;            -DVERSAO=21.08de -DVERSAO_NUM=21.8.0.0 -DSAIDA=<setup.exe> instalador.nsi
; ARQUIVOS holds the macros ARQUIVOS_INSTALAR and ARQUIVOS_REMOVER, one
; line per file of the folder, so the uninstaller removes exactly what was
; installed and nothing else. The settings (C:\TempBrix\ConfigGadGet.Ini) and
; the error log beside them belong to the user and stay.
; A 64-bit installer, like the program (and Wine's wine64 runs it).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define TITULO "Duvuzez ev Urivariruv"
!define CHAVE_DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\rankvendedores"
!define CHAVE_EXECUTAR "SOFTWARE\MICROSOFT\WINDOWS\CURRENTVERSION\RUN"

!include "${ARQUIVOS}"

Name "${TITULO}"
OutFile "${SAIDA}"
InstallDir "$PROGRAMFILES64\rankvendedores"
ShowInstDetails show
ShowUninstDetails show

VIAddVersionKey /LANG=1046 "LegalCopyright" "${TITULO}"
VIProductVersion "${VERSAO_NUM}"
VIAddVersionKey /LANG=1046 "ProductName" "${TITULO}"
VIAddVersionKey /LANG=1046 "FileDescription" "Instalador do Ranking de Vendedores"
VIAddVersionKey /LANG=1046 "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=1046 "ProductVersion" "${VERSAO}"

LoadLanguageFile "${NSISDIR}\Contrib\Language files\PortugueseBR.nlf"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Programa"
  SetRegView 64
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !insertmacro ARQUIVOS_INSTALAR
  WriteUninstaller "$INSTDIR\desinstalar.exe"
  CreateShortcut "$SMPROGRAMS\${TITULO}.lnk" "$INSTDIR\rankvendedores.exe" "" "$INSTDIR\rankvendedores.exe" 0
  WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "DisplayName" "${TITULO}"
  WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "DisplayVersion" "${VERSAO}"
  WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "DisplayIcon" "$INSTDIR\rankvendedores.exe,0"
  WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${CHAVE_DESINSTALAR}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegDWORD HKLM "${CHAVE_DESINSTALAR}" "NoModify" 1
  WriteRegDWORD HKLM "${CHAVE_DESINSTALAR}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  ; The program may still run: its files could not be removed.
  !insertmacro ARQUIVOS_REMOVER
  Delete "$INSTDIR\desinstalar.exe"
  Delete "$SMPROGRAMS\${TITULO}.lnk"
  ; The start-with-Windows value the program wrote would start a program
  ; that is no longer there.
  DeleteRegValue HKLM "${CHAVE_EXECUTAR}" "${TITULO}"
  DeleteRegValue HKCU "${CHAVE_EXECUTAR}" "${TITULO}"
  DeleteRegKey HKLM "${CHAVE_DESINSTALAR}"
  ; Only empty folders go: anything the user put there stays.
  RMDir "$INSTDIR\platforms"
  RMDir "$INSTDIR\styles"
  RMDir "$INSTDIR"
SectionEnd
