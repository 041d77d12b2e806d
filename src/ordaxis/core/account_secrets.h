#pragma once
// Where the multi-account passwords live instead of the account file: in memory for the time the
// program runs, and in the user's keyring (the desktop's Secret Service) when one answers, so a
// later start finds them again. A machine without a session bus or keyring keeps them in memory
// only.

#include <string>

namespace ordaxis {

namespace AccountSecrets {

// Keeps the secret under the key (an empty secret removes it).
void store(const std::u16string& key, const std::u16string& secret);
// The secret kept under the key, from memory, else from the keyring; empty when there is none.
std::u16string fetch(const std::u16string& key);

} // namespace AccountSecrets

} // namespace ordaxis
