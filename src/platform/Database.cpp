#include "platform/Database.h"

#include <QRegularExpression>

QString MaskConnectString(const QString& connect)
{
    static const QRegularExpression credential(QStringLiteral("(^|;)(\\s*(?:PWD|PASSWORD)\\s*=)(\\{[^}]*\\}|[^;]*)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString masked = connect;
    masked.replace(credential, QStringLiteral("\\1\\2***"));
    return masked;
}
