/*
 * Masks credentials in connect strings and keeps statement values back to back in one UTF-8 buffer
 * beside a list of their end offsets. Writing only extends the buffer; a value counts once
 * endValue() records its end. Reads are views into that buffer, so a later write can invalidate
 * them.
 */
#include "platform/Database.h"

#include <QRegularExpression>

QString MaskConnectString(const QString& connect)
{
    // The braced form is tried first, so PWD={a;b};X=1 becomes PWD=***;X=1 instead of stopping at
    // the inner semicolon.
    static const QRegularExpression credential(QStringLiteral("(^|;)(\\s*(?:PWD|PASSWORD)\\s*=)(\\{[^}]*\\}|[^;]*)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString masked = connect;
    masked.replace(credential, QStringLiteral("\\1\\2***"));
    return masked;
}

StatementValues::StatementValues(const QStringList& values)
{
    for (const QString& value : values)
        append(value);
}

void StatementValues::write(QStringView text)
{
    // Mostly ASCII: a byte per character, without a conversion's own buffer.
    const qsizetype start = qsizetype(bytes_.size());
    bytes_.resize(bytes_.size() + size_t(text.size()));
    char* out = bytes_.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x80) {
            // Drops only this piece's bytes, keeping earlier pieces of the same value, then
            // converts the piece whole.
            bytes_.resize(size_t(start));
            const QByteArray utf8 = text.toUtf8();
            bytes_.append(utf8.constData(), size_t(utf8.size()));
            return;
        }
        out[i] = char(unit);
    }
}

QStringList StatementValues::texts(qsizetype first, qsizetype count) const
{
    QStringList texts;
    texts.reserve(count);
    for (qsizetype i = first; i < first + count; ++i) {
        const std::string_view value = (*this)[i];
        texts.append(QString::fromUtf8(value.data(), qsizetype(value.size())));
    }
    return texts;
}

bool StatementValues::sameValues(qsizetype first, qsizetype count, const StatementValues& other,
                                 qsizetype otherFirst) const
{
    // operator[] does not check its index, so a range past either end must count as different
    // here.
    if (first + count > size() || otherFirst + count > other.size())
        return false;
    for (qsizetype i = 0; i < count; ++i)
        if ((*this)[first + i] != other[otherFirst + i])
            return false;
    return true;
}

StatementValues StatementValues::slice(qsizetype first, qsizetype count) const
{
    StatementValues copy;
    for (qsizetype i = first; i < first + count; ++i) {
        copy.bytes_.append((*this)[i]);
        // Ends are recorded afresh: a value spanning bytes 5 to 9 here, copied first, ends at 4.
        copy.endValue();
    }
    return copy;
}
