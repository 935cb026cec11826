#pragma once
// A real card's control set, read from a file in the form `alsactl store`
// writes: `state.<card id> { control.<numid> { iface, name, index, device,
// subdevice, value, comment { access, type, count, range, item.N } } }`,
// with the comment's fields either in a block or as flat `comment.type`
// keys. The file is read with alsa-lib's own configuration parser, as
// alsactl reads it.

#include "vcard/ControlTable.h"

#include <string>
#include <vector>

namespace vcard {

struct CardFileCard {
    std::string id;                         // the block's name, such as "Intel"
    std::vector<VirtualControl> controls;  // ascending numid order
};

// Reads the block `cardId` of the file, or its first block when `cardId` is
// empty. 0 or a negative code; on failure alsa-lib's error output (SNDERR)
// has named the file and, where one is at fault, the control.
int LoadCardFile(const std::string& path, const std::string& cardId, CardFileCard& card);

}  // namespace vcard
