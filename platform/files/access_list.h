#pragma once

#include <QString>

#include <sys/types.h>

namespace brimvale {

class ObjectHandle;

// POSIX access control lists in their text form. An object's text holds its access list only when
// that list says more than the mode bits, one entry per line, followed for folders by their
// default list with each line prefixed "default:"; an object whose list the mode bits express
// fully, or whose file system has no lists, has the empty text.
namespace AccessList {

// Throws PosixError.
QString read(const ObjectHandle& object);
// Replaces the object's lists by those of `text` (the empty text removes any extended or default
// list, leaving the mode). Throws PosixError; EINVAL for a text that is not a list.
void write(const ObjectHandle& object, const QString& text);
// Copies the access list of one open file onto another (acl_get_fd, acl_set_fd) when it says more
// than the mode bits. Throws PosixError, except where the target's file system has no lists.
void copy(int fromFd, int toFd);

}  // namespace AccessList

}  // namespace brimvale
