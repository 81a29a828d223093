/*
 * Builds the patient, order and description messages for Agfa and reads its replies. Each writer
 * packs its arguments into a Badanie and gives ZapiszKomunikat a callback that opens the segments
 * in file order and fills them by field and component number. When a segment cannot be opened, the
 * callback returns false at once, with blad passed along. PID and OrcObr serve more than one
 * message, so a change in them reaches several. Until InstalacjaHL7 has run, ORC-17 would carry
 * the built-in ordering application instead of the section's.
 */
#include "fAgfaHL7.h"

#include "QelParamList.h"
#include "QelText.h"

namespace qel::hl7 {

TfrmAgfaHL7::TfrmAgfaHL7(KontekstHL7 kontekst) : WymianaBadanHL7(std::move(kontekst)) {}

void TfrmAgfaHL7::InstalacjaHL7(const TQelParamList& twPACS, const std::string& id)
{
    zleceniodawca_ = twPACS.ReadAsString(id, kKluczZleceniodawcyAgfa, kZleceniodawcaAgfa);
    // The base class must be named here: this class's two-argument InstalacjaHL7 hides the base
    // one that takes the codes.
    WymianaHL7::InstalacjaHL7(twPACS, id,
                              KodyWymianyHL7{"8859/2", twPACS.ReadAsString(id, "KodZewnetrzny"),
                                             twPACS.ReadAsString(id, "KodSystemu"), ""});
}

// Fills the PID segment the caller has just opened. The name goes in twice, through LacinskieHL7
// in PID-5 and through IsoHL7 in PID-9, so both fields have to change together.
void TfrmAgfaHL7::PID(TfrmHL7& hl7, const Badanie& b)
{
    hl7.DoPolaHl7(3, 1, std::to_string(b.pacjent));
    hl7.DoPolaHl7(4, 1, IsoHL7(b.pesel));
    hl7.DoPolaHl7(5, 1, LacinskieHL7(b.nazwisko));
    hl7.DoPolaHl7(5, 2, LacinskieHL7(b.imie));
    hl7.DoPolaHl7(7, 1, TfrmHL7::DataHl7(b.dataUr, false));
    hl7.DoPolaHl7(8, 1, IsoHL7(PlecDoHL7(b.plec)));
    hl7.DoPolaHl7(9, 1, IsoHL7(b.nazwisko));
    hl7.DoPolaHl7(9, 2, IsoHL7(b.imie));
}

// Opens ORC, then OBR, for an order as well as a description. A new order gives NW with status SC,
// a draft gives CM with SC, and an approved description gives CM with ORC-5 left unwritten.
bool TfrmAgfaHL7::OrcObr(TfrmHL7& hl7, const Badanie& b, bool opis, bool zatwierdzony, std::string& blad)
{
    if (!hl7.NowySegmentHL7("ORC", blad))
        return false;
    hl7.DoPolaHl7(1, 1, opis ? "CM" : "NW");
    hl7.DoPolaHl7(2, 1, IsoHL7(b.dicom_nr));
    if (!opis || !zatwierdzony)
        hl7.DoPolaHl7(5, 1, "SC");
    hl7.DoPolaHl7(9, 1, TfrmHL7::DataHl7(Teraz(), true));
    hl7.DoPolaHl7(12, 1, IsoHL7(b.ZakladZlecajacy));
    hl7.DoPolaHl7(17, 1, IsoHL7(zleceniodawca_));
    if (!hl7.NowySegmentHL7("OBR", blad))
        return false;
    hl7.DoPolaHl7(2, 1, IsoHL7(b.dicom_nr));
    hl7.DoPolaHl7(3, 1, IsoHL7(b.dicom_nr));
    hl7.DoPolaHl7(4, 1, std::to_string(b.procedura));
    hl7.DoPolaHl7(4, 2, LacinskieHL7(b.nazwaProc));
    // Callers trim icd, so a code made of blanks counts as none, and ICD-9 is not named without a
    // code beside it.
    if (!b.icd.empty()) {
        hl7.DoPolaHl7(4, 3, "ICD-9");
        hl7.DoPolaHl7(4, 4, IsoHL7(b.icd));
    }
    hl7.DoPolaHl7(4, 5, IsoHL7(b.nazwaProc));
    hl7.DoPolaHl7(16, 1, IsoHL7(b.lek_symbol));
    hl7.DoPolaHl7(16, 2, LacinskieHL7(b.lek_nazwisko));
    hl7.DoPolaHl7(16, 3, LacinskieHL7(b.lek_imie));
    hl7.DoPolaHl7(19, 1, IsoHL7(FKodUrzadzenia));
    hl7.DoPolaHl7(27, 4, TfrmHL7::DataHl7(b.dataProc, true));
    return true;
}

bool TfrmAgfaHL7::PacjentDoAgfa(std::int64_t pacjent, const std::string& pesel, const std::string& imie,
                                const std::string& nazwisko, const std::string& plec, TDateTime dataUr, bool nowy)
{
    // The values go by position, so a field added to Badanie or moved there must be matched here
    // and in the other two writers. A patient message has no study, hence the empty and zero
    // values after the birth date.
    const Badanie b{pacjent, pesel, imie, nazwisko, plec, dataUr, {}, 0, {}, {}, 0, {}, {}, {}, {}};
    const std::string zdarzenie = nowy ? "A01" : "A08";
    return ZapiszKomunikat("ADT", zdarzenie, "ADT_" + zdarzenie, [&](TfrmHL7& hl7, std::string& blad) {
        // Written before the first NowySegmentHL7, so it lands in the segment already open when
        // the callback starts; moved below that call it would fill field 6 of EVN.
        hl7.DoPolaHl7(6, 1, "AGFA");
        if (!hl7.NowySegmentHL7("EVN", blad))
            return false;
        hl7.DoPolaHl7(1, 1, zdarzenie);
        hl7.DoPolaHl7(2, 1, TfrmHL7::DataHl7(Teraz(), true));
        if (!hl7.NowySegmentHL7("PID", blad))
            return false;
        PID(hl7, b);
        if (!hl7.NowySegmentHL7("PV1", blad))
            return false;
        hl7.DoPolaHl7(2, 1, "O");
        return true;
    });
}

bool TfrmAgfaHL7::RejestracjaBadania(std::int64_t pacjent, const std::string& pesel, const std::string& imie,
                                     const std::string& nazwisko, const std::string& plec, TDateTime dataUr,
                                     const std::string& dicom_nr, std::int64_t procedura, const std::string& icd,
                                     const std::string& nazwaProc, TDateTime dataProc,
                                     const std::string& ZakladZlecajacy, const std::string& lek_symbol,
                                     const std::string& lek_imie, const std::string& lek_nazwisko)
{
    const Badanie b{pacjent,   pesel, imie,      nazwisko, plec,           dataUr,     dicom_nr,    procedura,
                    Trim(icd), nazwaProc, dataProc, ZakladZlecajacy, lek_symbol, lek_imie, lek_nazwisko};
    return ZapiszKomunikat("ORM", "O01", "ORM_O01", [&](TfrmHL7& hl7, std::string& blad) {
        hl7.DoPolaHl7(6, 1, "AGFA");
        if (!hl7.NowySegmentHL7("PID", blad))
            return false;
        PID(hl7, b);
        return OrcObr(hl7, b, false, false, blad);
    });
}

bool TfrmAgfaHL7::OpisDoAgfa(std::int64_t pacjent, const std::string& pesel, const std::string& imie,
                             const std::string& nazwisko, const std::string& plec, TDateTime dataUr,
                             const std::string& dicom_nr, std::int64_t procedura, const std::string& icd,
                             const std::string& nazwaProc, TDateTime dataProc, const std::vector<std::string>& opis,
                             bool zatwierdzony, const std::string& ZakladZlecajacy, const std::string& lek_symbol,
                             const std::string& lek_imie, const std::string& lek_nazwisko,
                             const std::string& opis_lek_symbol, const std::string& opis_lek_imie,
                             const std::string& opis_lek_nazwisko, TDateTime opis_data)
{
    const Badanie b{pacjent,   pesel, imie,      nazwisko, plec,           dataUr,     dicom_nr,    procedura,
                    Trim(icd), nazwaProc, dataProc, ZakladZlecajacy, lek_symbol, lek_imie, lek_nazwisko};
    return ZapiszKomunikat("ORU", "R01", "ORU_R01", [&](TfrmHL7& hl7, std::string& blad) {
        hl7.DoPolaHl7(6, 1, "AGFA");
        if (!hl7.NowySegmentHL7("PID", blad))
            return false;
        PID(hl7, b);
        if (!OrcObr(hl7, b, true, zatwierdzony, blad))
            return false;
        // One OBX for each line that is not blank. OBX-1 is the line's place in the notes, not a
        // count of segments: the lines "A", "", "B" give OBX 1 and OBX 3.
        for (std::size_t i = 0; i < opis.size(); ++i) {
            const std::string linia = IsoHL7(Trim(opis[i]));
            if (linia.empty())
                continue;
            if (!hl7.NowySegmentHL7("OBX", blad))
                return false;
            hl7.DoPolaHl7(1, 1, std::to_string(i + 1));
            hl7.DoPolaHl7(2, 1, "TX");
            hl7.DoPolaHl7(3, 1, "REPORT");
            hl7.DoPolaHl7(3, 2, "GDT");
            hl7.DoPolaHl7(5, 1, linia);
            // In HL7 F means a final result and P a preliminary one; this follows the same flag
            // that decides ORC-5 in OrcObr.
            hl7.DoPolaHl7(11, 1, zatwierdzony ? "F" : "P");
            hl7.DoPolaHl7(14, 1, TfrmHL7::DataHl7(opis_data, true));
            hl7.DoPolaHl7(16, 1, IsoHL7(opis_lek_symbol));
            hl7.DoPolaHl7(16, 2, IsoHL7(opis_lek_nazwisko));
            hl7.DoPolaHl7(16, 3, IsoHL7(opis_lek_imie));
        }
        return true;
    });
}

void TfrmAgfaHL7::CzytajAgfa(WidokProcedurHL7* AdmHistoria)
{
    CzytajWyniki(AdmHistoria, OdczytHL7{});
}

WymianaNaZadanie& frmAgfaHL7()
{
    // Built at the first call and kept for the whole run, so every caller works with the same
    // exchange and its installed codes.
    static WymianaNaZadanie instancja([] { return std::make_unique<TfrmAgfaHL7>(KontekstHL7{}); });
    return instancja;
}

TfrmAgfaHL7* AgfaHL7()
{
    // The cast holds because the factory in frmAgfaHL7 makes a TfrmAgfaHL7 and nothing else;
    // change both together. A null pointer stays null.
    return static_cast<TfrmAgfaHL7*>(frmAgfaHL7().Wymiana());
}

} // namespace qel::hl7
