// Checks the committed artwork: what the window embeds must keep the formats the program
// promises (a 16-colour 32x32 icon, a 130x130 progressive three-component JFIF 1.01 picture)
// whoever redraws it. Both the decoded images (through Qt's own readers, as the program
// loads them) and the bytes of the files are checked, since Qt hides most of the format.
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtTest/QtTest>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// TYREHEIGHT_ART_DIR checks a redrawn set before it replaces the committed one.
QString ArtPath(const char* name) {
    const QString dir =
        qEnvironmentVariable("TYREHEIGHT_ART_DIR", QStringLiteral(TYREHEIGHT_RESOURCES_DIR));
    return dir + QLatin1Char('/') + QLatin1String(name);
}

// A file that cannot be opened reads as empty, which the callers' size checks then report as a
// failure.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The caller must have checked that `at` + `width` lies within `bytes`; a width above 4 would
// shift the first bytes out. The bytes 00 82 give 130. Each byte is made unsigned before it is
// merged, since a negative char such as 0x82 would otherwise set all the higher bits.
std::uint32_t BigEndian(const QByteArray& bytes, qsizetype at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
    return value;
}

// One marker segment of a JPEG header, with its own copy of the content.
struct JpegSegment {
    std::uint8_t marker;
    QByteArray payload;  // without the marker and the length field
};

// The segments from SOI up to and including the first SOS; nullopt when the framing is broken.
std::optional<std::vector<JpegSegment>> JpegHeaderSegments(const QByteArray& data) {
    if (data.size() < 4 || static_cast<std::uint8_t>(data[0]) != 0xFF ||
        static_cast<std::uint8_t>(data[1]) != 0xD8)
        return std::nullopt;
    // Each segment is 0xFF, a marker byte and a two-byte length that counts itself but not the
    // marker. An APP0 at offset 2 with length 16 thus has 14 bytes of payload, and the next
    // segment starts at 2 + 2 + 16 = 20.
    std::vector<JpegSegment> segments;
    qsizetype at = 2;
    while (at + 4 <= data.size()) {
        if (static_cast<std::uint8_t>(data[at]) != 0xFF) return std::nullopt;
        const auto marker = static_cast<std::uint8_t>(data[at + 1]);
        const auto length = static_cast<qsizetype>(BigEndian(data, at + 2, 2));
        // A length below 2 could not cover its own field and would make the payload size negative;
        // one past the end of the data means a truncated file.
        if (length < 2 || at + 2 + length > data.size()) return std::nullopt;
        segments.push_back({marker, data.mid(at + 4, length - 2)});
        // 0xDA is SOS. Entropy-coded data follows it, which has no such length framing, so the
        // walk has to stop here.
        if (marker == 0xDA) return segments;
        at += 2 + length;
    }
    // The data ran out before any SOS, so there is no complete header to return.
    return std::nullopt;
}

// Compares red with green and green with blue, so red and blue may differ by up to twice the
// tolerance: with 12, the pixel (24, 12, 0) still passes.
bool IsGrey(QRgb pixel, int tolerance) {
    return qAbs(qRed(pixel) - qGreen(pixel)) <= tolerance &&
           qAbs(qGreen(pixel) - qBlue(pixel)) <= tolerance;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Every slot loads its file afresh, so none
// depends on another having run. QVERIFY and QCOMPARE return from the slot on failure, which is
// why later lines may index data that an earlier check has measured.
class ArtTest : public QObject {
    Q_OBJECT

private slots:
    void IconIsA16ColourPalettePng();
    void IconIsGreysAndWhiteOnBlack();
    void PictureFileIsProgressiveJfif101WithThreeComponents();
    void PictureDecodesToA130SquareBlackAndWhiteDrawing();
    void WheelSvgIsSquareXml();
};

void ArtTest::IconIsA16ColourPalettePng() {
    const QByteArray png = ReadAll(ArtPath("wheel-32.png"));
    // The signature takes 8 bytes and the IHDR chunk 25 (length 4, type 4, data 13, CRC 4), 33 in
    // all, so the fixed offsets up to 25 used below exist.
    QVERIFY2(png.size() > 33, "wheel-32.png is missing or truncated");
    QCOMPARE(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    // IHDR is always the first chunk.
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    // IHDR's data starts at 16, after the signature, the chunk length and the chunk type; width
    // and height are big-endian.
    QCOMPARE(BigEndian(png, 16, 4), 32u);       // width
    QCOMPARE(BigEndian(png, 20, 4), 32u);       // height
    QCOMPARE(static_cast<int>(png.at(24)), 4);  // bit depth: at most 16 palette entries
    QCOMPARE(static_cast<int>(png.at(25)), 3);  // colour type: indexed

    QImageReader reader(ArtPath("wheel-32.png"));
    // Makes the reader go by the content and not by the file's suffix, so another format saved
    // under this name fails the next check.
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage icon = reader.read();
    QVERIFY2(!icon.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QVERIFY(icon.colorCount() >= 2);
    QVERIFY(icon.colorCount() <= 16);
}

void ArtTest::IconIsGreysAndWhiteOnBlack() {
    const QImage icon(ArtPath("wheel-32.png"));
    QVERIFY(!icon.isNull());
    // pixel() resolves the palette index to a colour, so the set holds the colours actually drawn,
    // not the palette's entries.
    QSet<QRgb> used;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) used.insert(icon.pixel(x, y));
    QVERIFY(used.size() <= 16);
    bool hasWhite = false;
    for (QRgb pixel : used) {
        QVERIFY2(IsGrey(pixel, 0), qPrintable(QColor(pixel).name() + " is not a grey"));
        QCOMPARE(qAlpha(pixel), 255);
        hasWhite = hasWhite || qGray(pixel) >= 0xF0;
    }
    QVERIFY2(hasWhite, "the wheel has no white");
    // A background of black: every corner, and the wheel in the middle is not.
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(icon.pixel(corner), qRgb(0, 0, 0));
    // The centre or the point six rows above it has to be brighter than 64 of 255; one of them is
    // enough.
    QVERIFY(qGray(icon.pixel(16, 16)) > 0x40 || qGray(icon.pixel(16, 10)) > 0x40);
}

void ArtTest::PictureFileIsProgressiveJfif101WithThreeComponents() {
    const QByteArray jpeg = ReadAll(ArtPath("tyre.jpg"));
    const auto segments = JpegHeaderSegments(jpeg);
    QVERIFY2(segments.has_value(), "tyre.jpg is not a well-framed JPEG");

    // JFIF's APP0 must come straight after SOI.
    QVERIFY(!segments->empty());
    const JpegSegment& app0 = segments->front();
    QCOMPARE(app0.marker, std::uint8_t{0xE0});
    // The fixed part of JFIF's APP0: identifier 5, version 2, density unit 1, densities 4 and
    // thumbnail size 2, together 14 bytes.
    QVERIFY(app0.payload.size() >= 14);
    // The explicit length keeps the closing zero byte in the comparison, which is part of the
    // identifier.
    QCOMPARE(app0.payload.left(5), QByteArray("JFIF\0", 5));
    QCOMPARE(static_cast<int>(app0.payload.at(5)), 1);  // major version
    QCOMPARE(static_cast<int>(app0.payload.at(6)), 1);  // minor version

    int frames = 0;
    for (const JpegSegment& segment : *segments) {
        // The markers C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic conditioning).
        const bool isFrame = segment.marker >= 0xC0 && segment.marker <= 0xCF &&
                             segment.marker != 0xC4 && segment.marker != 0xC8 &&
                             segment.marker != 0xCC;
        if (!isFrame) continue;
        ++frames;
        QVERIFY2(
            segment.marker == 0xC2,
            qPrintable(
                QStringLiteral("frame is SOF%1, not progressive SOF2").arg(segment.marker - 0xC0)));
        // Covers the bytes read below: precision 1, height 2, width 2 and component count 1.
        QVERIFY(segment.payload.size() >= 6);
        QCOMPARE(static_cast<int>(segment.payload.at(0)), 8);  // sample precision
        QCOMPARE(BigEndian(segment.payload, 1, 2), 130u);      // height
        QCOMPARE(BigEndian(segment.payload, 3, 2), 130u);      // width
        QCOMPARE(static_cast<int>(segment.payload.at(5)), 3);  // components
    }
    // Without this count a header that has no frame would pass, since the loop would have checked
    // nothing.
    QCOMPARE(frames, 1);
}

void ArtTest::PictureDecodesToA130SquareBlackAndWhiteDrawing() {
    QImageReader reader(ArtPath("tyre.jpg"));
    reader.setDecideFormatFromContent(true);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage picture = reader.read();
    QVERIFY2(!picture.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(picture.size(), QSize(130, 130));

    // A line drawing: ink and paper, no colour beyond JPEG's ringing.
    int dark = 0;
    // Greys from 0x60 to 0xE0 count as neither dark nor light, so smoothed line edges do not
    // affect either total.
    int light = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            QVERIFY2(IsGrey(pixel, 12), qPrintable(QStringLiteral("pixel (%1, %2) is coloured: %3")
                                                       .arg(x)
                                                       .arg(y)
                                                       .arg(QColor(pixel).name())));
            if (qGray(pixel) < 0x60) ++dark;
            if (qGray(pixel) > 0xE0) ++light;
        }
    }
    const int total = picture.width() * picture.height();
    // Of 130 x 130 = 16900 pixels, more than 8450 must be light and more than 845 dark.
    QVERIFY2(light > total / 2, "the picture is not drawn on white");
    QVERIFY2(dark > total / 20, "the picture has hardly any lines");
    QVERIFY(qGray(picture.pixel(0, 0)) > 0xE0);
}

void ArtTest::WheelSvgIsSquareXml() {
    QFile file(ArtPath("wheel.svg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    bool sawRoot = false;
    int shapes = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        // The first start element is the root; the ones after it, at whatever depth, go to the
        // shape count.
        if (!sawRoot) {
            sawRoot = true;
            QCOMPARE(xml.name(), QStringLiteral("svg"));
            QCOMPARE(xml.namespaceUri(), QStringLiteral("http://www.w3.org/2000/svg"));
            const auto attributes = xml.attributes();
            // Only blanks separate the numbers here: "0 0 64 64" gives four parts, while
            // "0,0,64,64" gives one and fails the size check.
            const QStringList box = attributes.value(QStringLiteral("viewBox"))
                                        .toString()
                                        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QCOMPARE(box.size(), 4);
            bool ok = false;
            const double width = box[2].toDouble(&ok);
            QVERIFY(ok);
            const double height = box[3].toDouble(&ok);
            QVERIFY(ok);
            QVERIFY(width > 0);
            QCOMPARE(width, height);
            // width and height, when given, keep the drawing square too.
            QCOMPARE(attributes.value(QStringLiteral("width")),
                     attributes.value(QStringLiteral("height")));
        } else if (xml.name() == QStringLiteral("circle") || xml.name() == QStringLiteral("line") ||
                   xml.name() == QStringLiteral("path")) {
            ++shapes;
        }
    }
    // atEnd() also turns true on a parse error, so the loop ends early on malformed XML and only
    // this check tells that apart from a complete read.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(sawRoot);
    QVERIFY2(shapes >= 3, "the wheel has too few shapes to be a wheel");
}

// The test class is declared in a .cpp file, so its moc file is included at the end, where the
// class is already known.
QTEST_MAIN(ArtTest)
#include "art_test.moc"
