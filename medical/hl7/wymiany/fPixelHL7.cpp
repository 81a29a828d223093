/*
 * Writes study orders for Pixel and reads its results, with the texts in UTF-8 both ways. The
 * order is built in one callback as PID, ORC, OBR and, when there are remarks, NTE. The reader
 * must look for the patient's key and PESEL in the PID fields where the order put them, so
 * RejestracjaBadaniaPixel and CzytajPixel have to be changed together. Both work on the instance
 * kept by frmPixelHL7.
 */
#include "fPixelHL7.h"

#include "QelDates.h"
#include "QelParamList.h"
#include "QelText.h"

namespace qel::hl7 {

TfrmPixelHL7::TfrmPixelHL7(KontekstHL7 kontekst) : WymianaBadanHL7(std::move(kontekst)) {}

void TfrmPixelHL7::InstalacjaHL7(const TQelParamList& twPACS, const std::string& id)
{
    WymianaHL7::InstalacjaHL7(
        twPACS, id,
        KodyWymianyHL7{"utf-8", twPACS.ReadAsString(id, "KodZewnetrzny", kPixelKodZewnetrzny),
                       twPACS.ReadAsString(id, "KodSystemu", kNazwaAplikacji),
                       twPACS.ReadAsString(id, "AplikacjaZewnetrzna", kPixelAplikacjaZewnetrzna), true});
}

bool TfrmPixelHL7::RejestracjaBadaniaPixel(const PacjentHL7& p, const ZlecenieBadaniaHL7& z)
{
    return ZapiszKomunikat("ORM", "O01", "ORM_O01", [&](TfrmHL7& hl7, std::string& blad) {
        // the ordering person: key, surname, given name, symbol
        auto osoba = [&](int pole) {
            // Writes into whichever segment is open at the moment of the call: field 12 while ORC
            // is open, field 16 once OBR is.
            hl7.DoPolaHl7(pole, 1, TekstHL7(z.lek_id));
            hl7.DoPolaHl7(pole, 2, TekstHL7(z.lek_nazwisko));
            hl7.DoPolaHl7(pole, 3, TekstHL7(z.lek_imie));
            hl7.DoPolaHl7(pole, 9, TekstHL7(z.lek_symbol));
        };
        if (!hl7.NowySegmentHL7("PID", blad))
            return false;
        hl7.DoPolaHl7(2, 1, std::to_string(p.klucz));
        hl7.DoPolaHl7(4, 1, TekstHL7(p.pesel));
        hl7.DoPolaHl7(5, 1, TekstHL7(p.imie));
        hl7.DoPolaHl7(5, 2, TekstHL7(p.nazwisko));
        hl7.DoPolaHl7(7, 1, TfrmHL7::DataHl7(p.dataUrodzenia, false));
        hl7.DoPolaHl7(8, 1, TekstHL7(PlecDoHL7(p.plec)));
        std::string ulica = TekstHL7(Trim(p.AdrUlica));
        // The separators are added after each part has been converted, so they reach the file as
        // plain "&". Street Polna, house 5 and flat 2 give "Polna&5&2".
        if (!ulica.empty()) {
            if (const std::string dom = Trim(p.AdrDom); !dom.empty())
                ulica += "&" + TekstHL7(dom);
            if (const std::string lokal = Trim(p.AdrLokal); !lokal.empty())
                ulica += "&" + TekstHL7(lokal);
        }
        hl7.DoPolaHl7(11, 1, ulica);
        hl7.DoPolaHl7(11, 3, TekstHL7(p.AdrMiejscowosc));
        hl7.DoPolaHl7(11, 5, TekstHL7(p.AdrKodPocztowy));
        hl7.DoPolaHl7(13, 1, TekstHL7(p.AdrTelefon));
        hl7.DoPolaHl7(28, 1, "PL");
        if (!hl7.NowySegmentHL7("ORC", blad))
            return false;
        hl7.DoPolaHl7(1, 1, "NW");
        hl7.DoPolaHl7(2, 1, TekstHL7(z.dicom_nr));
        hl7.DoPolaHl7(5, 1, "SC");
        hl7.DoPolaHl7(7, 4, TfrmHL7::DataHl7(z.dataProc, true));
        hl7.DoPolaHl7(7, 6, "R");
        hl7.DoPolaHl7(9, 1, TfrmHL7::DataHl7(z.dataZlec, true));
        osoba(12);
        hl7.DoPolaHl7(17, 1, TekstHL7(z.id_zak));
        hl7.DoPolaHl7(17, 2, TekstHL7(z.ZakladZlecajacy));
        if (!hl7.NowySegmentHL7("OBR", blad))
            return false;
        hl7.DoPolaHl7(1, 1, "1");
        hl7.DoPolaHl7(2, 1, TekstHL7(z.dicom_nr));
        hl7.DoPolaHl7(4, 1, TekstHL7(z.icd));
        hl7.DoPolaHl7(4, 2, TekstHL7(z.nazwaProc));
        hl7.DoPolaHl7(13, 1, TekstHL7(z.ICD10));
        hl7.DoPolaHl7(13, 2, TekstHL7(z.ICDOpis));
        osoba(16);
        hl7.DoPolaHl7(24, 1, TekstHL7(FKodUrzadzenia));
        // The remarks are converted inside LinieNotatkiHL7, so the result goes into NTE-3 without
        // a second TekstHL7. An empty result leaves the segment out.
        if (const std::string nte = LinieNotatkiHL7(z.uwagi, TekstHL7); !nte.empty()) {
            if (!hl7.NowySegmentHL7("NTE", blad))
                return false;
            hl7.DoPolaHl7(3, 1, nte);
        }
        return true;
    });
}

void TfrmPixelHL7::CzytajPixel(WidokProcedurHL7* AdmHistoria)
{
    OdczytHL7 odczyt;
    // PID-2 holds the patient's key and PID-4 the PESEL, as the order writes them.
    odczyt.pidPacjent = 2;
    odczyt.pidPesel = 4;
    odczyt.dekoduj = ZUtf8HL7;
    odczyt.rodzaj = RodzajWynikuHL7::ZOpisem;
    odczyt.sekcjaLinku = "Pixel";
    odczyt.obxLink = 6;
    odczyt.obxNpwz = 9;
    CzytajWyniki(AdmHistoria, odczyt);
}

WymianaNaZadanie& frmPixelHL7()
{
    static WymianaNaZadanie instancja([] { return std::make_unique<TfrmPixelHL7>(KontekstHL7{}); });
    return instancja;
}

TfrmPixelHL7* PixelHL7()
{
    // Valid as long as the factory in frmPixelHL7 makes a TfrmPixelHL7; a null pointer stays null.
    return static_cast<TfrmPixelHL7*>(frmPixelHL7().Wymiana());
}

} // namespace qel::hl7
