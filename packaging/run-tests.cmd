@echo off
rem Vardigo's test kit: the Win32 and end-to-end test programs and the same
rem Vardigo.exe as the release, run on this PC. Each runs in a temporary
rem folder that goes again at the end; the whole log stays beside it in
rem %TEMP%; a line tells when each program starts and what it ended with,
rem and the last line sums it up. The end-to-end tests start
rem Vardigo.exe and press its keys: leave the keyboard and mouse alone until
rem the summary shows (a few minutes).
rem   run-tests.cmd [GOOGLETEST OPTIONS]   e.g. --gtest_filter=MainWindow.*
setlocal
set "args=%*"
set "kit=%~dp0"
set "work=%TEMP%\Vardigo-@VERSION@-tests-%RANDOM%%RANDOM%"
set "log=%TEMP%\Vardigo-@VERSION@-tests.log"
mkdir "%work%\temp" 2>nul
if not exist "%work%\temp\" (echo cannot make %work% & exit /b 2)
copy /y "%kit%*.exe" "%work%\" >nul
copy /y "%kit%*.dll" "%work%\" >nul
rem What the tests make goes into the temporary folder, and with it.
set "TEMP=%work%\temp"
set "TMP=%work%\temp"
echo Vardigo @VERSION@ test kit > "%log%"
ver >> "%log%"
set passed=0
set failed=0
set skipped=0
set broken=0
set started=0
for %%p in (@PROGRAMS@) do call :run %%p
rmdir /s /q "%work%" 2>nul
echo Vardigo @VERSION@ test kit: %passed% passed, %failed% failed, %skipped% skipped, %broken% of @PROGRAM_COUNT@ programs failed; the log is %log%
if not "%broken%"=="0" exit /b 1
exit /b 0

rem :run PROGRAM: runs it with the kit's options, says what it ended with
rem and adds it to the summary.
:run
set /a started+=1
echo [%started%/@PROGRAM_COUNT@] %1: running
echo ==== %1 >> "%log%"
"%work%\%1.exe" %args% > "%work%\%1.txt" 2>&1
set code=%errorlevel%
type "%work%\%1.txt" >> "%log%"
set p=0
set f=0
set s=0
rem GoogleTest's closing lines: "[  PASSED  ] N tests." and, for failed and
rem skipped ones, "[  FAILED  ] N tests, listed below:".
for /f "usebackq tokens=2,4,6" %%a in ("%work%\%1.txt") do (
  if "%%a"=="PASSED" set /a p+=%%b
  if "%%a"=="FAILED" if "%%c"=="listed" set /a f+=%%b
  if "%%a"=="SKIPPED" if "%%c"=="listed" set /a s+=%%b
)
set /a passed+=p
set /a failed+=f
set /a skipped+=s
set ended=
if not "%code%"=="0" (
  set /a broken+=1
  set "ended=; it ended with exit code %code%"
)
echo [%started%/@PROGRAM_COUNT@] %1: %p% passed, %f% failed, %s% skipped%ended%
goto :eof
