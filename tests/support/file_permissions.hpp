// Whether a file's mode denies this process what it forbids, found by trying
// rather than from the user id: root may open any file, and a fake root
// (fakeroot) says the user is root while it keeps every file open to its
// real owner, whatever mode it is given, and only pretends to change users.
// The tests of denied files give up root where they can and are skipped
// where a denial cannot be arranged at all.
#pragma once

#include <sys/types.h>

namespace mirl::test {

constexpr uid_t nobody = 65534;

// True when a file this process made and chmod-ed to 000 cannot be opened.
bool file_permissions_bind();

// Becomes the user nobody where file permissions do not bind; true when
// they bind afterwards.
bool become_nobody();

// Whether become_nobody() succeeds, tried in a child so that this process
// keeps its user.
bool denials_can_be_arranged();

} // namespace mirl::test
