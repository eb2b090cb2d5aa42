#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// A report line is built either as text, from the fields of a decoded log line,
// or as bytes, from the fields of an ASCII line, whose bytes are their own UTF-8
// (the system code page): the same routines build both, so that a line reads
// alike whichever way its fields came. Lines are built in standard strings,
// whose appends cost no call of their own: a report may build millions.

template <typename View>
struct ReportLineOf;
template <>
struct ReportLineOf<QStringView> {
    using Type = std::u16string;
};
template <>
struct ReportLineOf<QLatin1StringView> {
    using Type = std::string;
};
// What a line of fields of this view is built in.
template <typename View>
using ReportLine = typename ReportLineOf<View>::Type;

inline void Append(std::u16string& line, QStringView text)
{
    line.append(text.utf16(), size_t(text.size()));
}
inline void Append(std::u16string& line, QLatin1StringView text)
{
    line.append(text.begin(), text.end());
}
inline void Append(std::u16string& line, const QString& text)
{
    Append(line, QStringView(text));
}
inline void Append(std::string& line, QLatin1StringView text)
{
    line.append(text.data(), size_t(text.size()));
}
inline void Append(std::string& line, const QByteArray& bytes)
{
    line.append(bytes.constData(), size_t(bytes.size()));
}
template <typename Line>
void AppendBlanks(Line& line, qsizetype count)
{
    line.append(size_t(count), ' ');
}

// The line's characters as a view, for a line built to be read on or written.
inline QStringView ViewOf(const std::u16string& line)
{
    return QStringView(line.data(), qsizetype(line.size()));
}
inline QLatin1StringView ViewOf(const std::string& line)
{
    return QLatin1StringView(line.data(), qsizetype(line.size()));
}
// A built line as a report file takes it: the bytes of one built of an ASCII
// line's bytes, the text of one built of decoded fields.
inline QByteArrayView LineToWrite(const std::string& line)
{
    return QByteArrayView(line.data(), qsizetype(line.size()));
}
inline QStringView LineToWrite(const std::u16string& line)
{
    return ViewOf(line);
}

// The first place of an ASCII word; -1 for none.
inline qsizetype IndexOf(QStringView text, std::string_view word)
{
    return text.indexOf(QLatin1StringView(word.data(), qsizetype(word.size())));
}
inline qsizetype IndexOf(QLatin1StringView text, std::string_view word)
{
    const size_t found = std::string_view(text.data(), size_t(text.size())).find(word);
    return found == std::string_view::npos ? -1 : qsizetype(found);
}
