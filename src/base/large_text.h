#pragma once
// The buffers of large texts, such as a lifetime of diary: held in huge pages where the system offers
// them (huge_pages.h), with room behind the text, so the edits after loading it grow it in place.

#include <QString>

// A text of size characters, none of them written yet.
QString unwrittenText(qsizetype size);

// Makes text ready to become size characters long in place: its own, not shared, with the room. A large
// text that must move to do so is copied into a fresh buffer from unwrittenText(): grown by the string
// itself, it would be copied or remapped into small pages. Small texts are left to the string.
void makeRoom(QString &text, qsizetype size);
