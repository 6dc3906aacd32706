#pragma once
// The Firebird client library as each platform provides it, one source file
// per platform (ClienteFirebirdPosix.cpp, ClienteFirebirdWin32.cpp).

namespace Firebird {
class IMaster;
}

namespace fb {

// The client library's master interface. On Linux the library is linked; on
// Windows the shop's fbclient.dll is found and loaded now, and a Portuguese
// error names it and the places looked in when it is missing
// (ClienteFirebirdWin32.h).
Firebird::IMaster* CarregarMestreFirebird();

// Threads of this process as the system lists them; -1 where they cannot be
// counted (the engine's shutdown call's own wait is then relied on).
int ContaThreadsDoProcesso();

}  // namespace fb
