/*
 * Renders each gadget picture once, from SVG resources, at the size it is used, into one shared
 * instance that CriaImagensIcones makes on its first call. Imagem then looks a picture up by the
 * name of its field.
 */
#include "gadgets/TImagensIcones.h"

#include "assets/Recursos.h"

// Kept until the process ends: pixmaps may only be released while the
// application object exists, so it is never deleted.
TImagensIcones* ImagensIcones = nullptr;

// Later calls return the same instance, so every gadget shares one set of pixmaps.
TImagensIcones* CriaImagensIcones() {
    if (!ImagensIcones) ImagensIcones = new TImagensIcones();
    return ImagensIcones;
}

TImagensIcones::TImagensIcones() {
    // The six menu buttons share one size; the two backgrounds each take their own.
    const QSize icone(23, 23);
    imgIcoFechar = RenderizaSvg(QStringLiteral("icone_fechar.svg"), icone);
    imgIcoMax = RenderizaSvg(QStringLiteral("icone_expandir.svg"), icone);
    imgIcoMin = RenderizaSvg(QStringLiteral("icone_recolher.svg"), icone);
    imgIcoConfig = RenderizaSvg(QStringLiteral("icone_configurar.svg"), icone);
    imgIcoAbout = RenderizaSvg(QStringLiteral("icone_sobre.svg"), icone);
    imgIcoMover = RenderizaSvg(QStringLiteral("icone_mover.svg"), icone);
    imgABCDet = RenderizaSvg(QStringLiteral("fundo_detalhe.svg"), QSize(570, 215));
    imgABCRes = RenderizaSvg(QStringLiteral("fundo_resumo.svg"), QSize(198, 145));
}

// Names match ignoring case, so "IMGICOMAX" finds imgIcoMax; an unknown name falls through to a
// null pixmap.
QPixmap TImagensIcones::Imagem(const QString& nome) const {
    const std::pair<const char*, const QPixmap*> imagens[] = {
        {"imgIcoFechar", &imgIcoFechar}, {"imgIcoMax", &imgIcoMax},     {"imgIcoMin", &imgIcoMin},
        {"imgIcoConfig", &imgIcoConfig}, {"imgIcoAbout", &imgIcoAbout}, {"imgIcoMover", &imgIcoMover},
        {"imgABCDet", &imgABCDet},       {"imgABCRes", &imgABCRes},
    };
    for (const auto& [nomeImagem, imagem] : imagens)
        if (nome.compare(QLatin1String(nomeImagem), Qt::CaseInsensitive) == 0) return *imagem;
    return QPixmap();
}
