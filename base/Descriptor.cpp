/*
 * Closes the owned descriptor when its owner goes out of scope.
 */
#include "base/Descriptor.h"

#include <unistd.h>

Descriptor::~Descriptor()
{
    // A negative value, as from a failed open, owns nothing.
    if (fd_ >= 0)
        ::close(fd_);
}
