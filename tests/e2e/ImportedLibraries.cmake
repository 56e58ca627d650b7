# Fails when a program imports a library that Windows might take from the program's own folder or
# the current folder, where a downloaded installer's neighbours lie. The allowed ones are KnownDLLs
# (listed under HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs since Windows XP):
# Windows maps them from the system folder whatever lies beside the program. Any other library is
# loaded with loadSystemLibrary (platform/win32/SystemLibraries.h).
#   cmake -DOBJDUMP=... -DPROGRAMS=a.exe;b.exe -P ImportedLibraries.cmake
cmake_minimum_required(VERSION 3.25)
set(known_dlls
  advapi32.dll  # registry, security
  gdi32.dll     # drawing
  kernel32.dll  # the system
  msvcrt.dll    # the C runtime of the MinGW build
  ole32.dll     # COM: shortcuts, pictures
  oleaut32.dll  # pictures (OleLoadPicture)
  shell32.dll   # shortcuts, special folders
  user32.dll)   # windows
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} -p ${program} failed")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
  if(NOT imports)
    message(FATAL_ERROR "${program}: no imports found")
  endif()
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "DLL Name: " "" name "${import}")
    string(TOLOWER "${name}" name)
    if(NOT name IN_LIST known_dlls)
      message(SEND_ERROR "${program} imports ${name}, which Windows may load from the program's folder")
    endif()
  endforeach()
endforeach()
