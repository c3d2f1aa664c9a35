#pragma once

#include <QString>
#include <exception>
#include <string>

// A run-time error as the game's handlers know them: a number and a description.
// Handlers that are designed to trap errors catch this; nothing lets it reach Qt's event loop.
class RuntimeError : public std::exception
{
public:
    enum Number {
        ReturnWithoutGoSub = 3,
        InvalidProcedureCall = 5,
        Overflow = 6,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        FileNotFound = 53,
        FileAlreadyOpen = 55,
        InputPastEnd = 62,
        PermissionDenied = 70,
        PathNotFound = 76,
        ObjectNotSet = 91,
        InvalidPicture = 481,
    };

    RuntimeError(int number, QString description)
        : m_number(number)
        , m_description(std::move(description))
        , m_what(m_description.toStdString())
    {
    }

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.c_str(); }

    // The standard description of each number we raise.
    static QString standardDescription(int number);
    [[noreturn]] static void raise(int number);

private:
    int m_number;
    QString m_description;
    std::string m_what;
};
