#include "ObrazDicom.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcrledrg.h>
#include <dcmtk/dcmimage/diregist.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/dcmjpeg/djdecode.h>

#include <fstream>
#include <mutex>
#include <sstream>

namespace qel {

const char* const kKlasaZakodowanegoPdf = "1.2.840.10008.5.1.4.1.1.104.1";

namespace {

// The decoders of compressed pixel data, registered once for the process.
void Dekodery()
{
    static std::once_flag raz;
    std::call_once(raz, [] {
        DJDecoderRegistration::registerCodecs();
        DcmRLEDecoderRegistration::registerCodecs();
    });
}

} // namespace

ObrazDicom::ObrazDicom() = default;
ObrazDicom::~ObrazDicom() = default;

bool ObrazDicom::Wczytaj(const std::string& plik)
{
    Dekodery();
    obraz_.reset();
    klasa_.clear();
    blad_.clear();
    plik_ = std::make_unique<DcmFileFormat>();
    OFCondition c = plik_->loadFile(plik.c_str());
    if (c.bad()) {
        blad_ = c.text();
        plik_.reset();
        return false;
    }
    DcmDataset* dane = plik_->getDataset();
    OFString klasa;
    dane->findAndGetOFString(DCM_SOPClassUID, klasa);
    klasa_ = klasa.c_str();
    Float64 odstep = 0;
    if (dane->findAndGetFloat64(DCM_PixelSpacing, odstep, 0).good())
        odstepWierszy_ = odstep;
    if (dane->findAndGetFloat64(DCM_PixelSpacing, odstep, 1).good())
        odstepKolumn_ = odstep;
    if (JestPdf())
        return true;
    auto obraz = std::make_unique<DicomImage>(plik_.get(), dane->getOriginalXfer(), CIF_MayDetachPixelData);
    if (obraz->getStatus() != EIS_Normal) {
        blad_ = DicomImage::getString(obraz->getStatus());
        return false;
    }
    if (obraz->isMonochrome()) {
        double poziom = 0, szerokosc = 0;
        if (obraz->getWindowCount() > 0 && obraz->setWindow(0) && obraz->getWindow(poziom, szerokosc) &&
            szerokosc >= 1) {
            poziomOkna_ = poziom;
            szerokoscOkna_ = szerokosc;
        } else {
            double min = 0, max = 0;
            obraz->getMinMaxValues(min, max);
            szerokoscOkna_ = max - min + 1;
            poziomOkna_ = min + szerokoscOkna_ / 2;
        }
    }
    obraz_ = std::move(obraz);
    return true;
}

int ObrazDicom::Szerokosc() const { return obraz_ ? static_cast<int>(obraz_->getWidth()) : 0; }
int ObrazDicom::Wysokosc() const { return obraz_ ? static_cast<int>(obraz_->getHeight()) : 0; }
int ObrazDicom::LiczbaRamek() const { return obraz_ ? static_cast<int>(obraz_->getFrameCount()) : 0; }

KlatkaDicom ObrazDicom::Renderuj(int ramka, double poziom, double szerokosc) const
{
    KlatkaDicom k;
    if (!obraz_ || ramka < 0 || ramka >= LiczbaRamek())
        return k;
    if (obraz_->isMonochrome())
        obraz_->setWindow(poziom, szerokosc < 1 ? 1 : szerokosc);
    k.Szerokosc = Szerokosc();
    k.Wysokosc = Wysokosc();
    k.Kolor = !obraz_->isMonochrome();
    const unsigned long rozmiar = obraz_->getOutputDataSize(8);
    k.Piksele.resize(rozmiar);
    if (rozmiar == 0 || !obraz_->getOutputData(k.Piksele.data(), rozmiar, 8, static_cast<unsigned long>(ramka), 0)) {
        k = KlatkaDicom{};
    }
    return k;
}

std::string ObrazDicom::Atrybuty() const
{
    if (!plik_)
        return {};
    std::ostringstream out;
    plik_->print(out, DCMTypes::PF_shortenLongTagValues);
    return out.str();
}

bool ObrazDicom::ZapiszPdf(const std::string& plik) const
{
    if (!plik_)
        return false;
    const Uint8* dane = nullptr;
    unsigned long dlugosc = 0;
    if (plik_->getDataset()->findAndGetUint8Array(DCM_EncapsulatedDocument, dane, &dlugosc).bad() || !dane)
        return false;
    // The element is padded to an even length after the document.
    std::ofstream out(plik, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(dane), static_cast<std::streamsize>(dlugosc));
    return static_cast<bool>(out);
}

} // namespace qel
