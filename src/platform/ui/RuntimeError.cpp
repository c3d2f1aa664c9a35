/*
 * Maps the Number codes to their descriptions, with one generic text for any other number, and
 * raise throws a RuntimeError carrying the number and that description, so handlers can test the
 * number.
 */
#include "RuntimeError.h"

QString RuntimeError::standardDescription(int number)
{
    switch (number) {
    case ReturnWithoutGoSub:
        return QStringLiteral("Return without GoSub");
    case InvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case Overflow:
        return QStringLiteral("Overflow");
    case SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    case FileNotFound:
        return QStringLiteral("File not found");
    case FileAlreadyOpen:
        return QStringLiteral("File already open");
    case InputPastEnd:
        return QStringLiteral("Input past end of file");
    case PermissionDenied:
        return QStringLiteral("Permission denied");
    case PathNotFound:
        return QStringLiteral("Path not found");
    case ObjectNotSet:
        return QStringLiteral("Object variable or With block variable not set");
    case InvalidPicture:
        return QStringLiteral("Invalid picture");
    // Unlisted numbers share this text, but raise still keeps the number as given.
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

void RuntimeError::raise(int number)
{
    // The caller's number is kept unchanged in the exception even when the description is the
    // generic one.
    throw RuntimeError(number, standardDescription(number));
}
