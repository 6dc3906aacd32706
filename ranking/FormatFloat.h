#pragma once
// The number patterns of the ranking: "#0.00" and "##0.00" (integer part not
// grouped) and "#,###0.00" (grouped by threes). Every pattern gives exactly two
// decimals, the nearest to the value, a leading "-" for a negative value, and
// the decimal and thousands separators of the locale.
#include <QLocale>
#include <QString>

inline const QString FMT_SIMPLES = QStringLiteral("#0.00");
inline const QString FMT_PERCENTUAL = QStringLiteral("##0.00");
inline const QString FMT_MILHAR = QStringLiteral("#,###0.00");

// `valor` written with `formato` (one of the three patterns; the integer part
// is grouped when the pattern holds a ","). A value that rounds to zero is
// written without a sign.
QString FormatFloat(const QString& formato, double valor, const QLocale& local = QLocale());
