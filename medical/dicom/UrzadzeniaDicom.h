#pragma once
// The DICOM devices of a unit: a parameter text with one section per device,
// and the identifiers the office gives its studies.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TQelParamList;

struct UrzadzenieDicom {
    std::string Sekcja;                    // section name
    std::string Nazwa;                     // NAME
    std::string RemoteHost = "LocalHost";  // REMOTEHOST
    int RemotePort = 104;                  // REMOTEPORT
    int LocalPort = 104;                   // LOCALPORT
    std::string RemoteAE = "TEST";         // REMOTEAE
    std::string LocalAE = "TARVEL";        // LOCALAE
    int RetrieveMethod = 1;                // RETRIEVEMETHOD: 1 C-GET, 2 C-MOVE
    std::string Destination = "TARVEL";    // DESTINATION
    std::string UidRoot;                   // UIDROOT: empty takes the installation's
    // MAXSIZE (in MB): a received object above it is refused.
    std::uint64_t MaxRozmiar = 200ull * 1024 * 1024;
};

// Every section of the description, in text order, with the defaults above
// for missing or blank keys; an unreadable number keeps its default.
std::vector<UrzadzenieDicom> CzytajOpisUrzadzen(const std::string& opis);
// The device combo's entry: the section name, "=" and NAME.
std::string PozycjaUrzadzenia(const UrzadzenieDicom& urzadzenie);

// A new UID root from the toolkit's generator ("2.25." and a random UUID).
std::string NowyKorzenUid();
// The installation's root: key UIDROOT of section DICOM of the settings file;
// when missing a new root is made and written there once.
std::string KorzenUidInstalacji(const std::string& plikUstawien);
// Study Instance UID of a record: root, "." and the key. A root that is not a
// UID or a result over 64 characters raises qel::Error.
std::string StudyInstanceUid(const std::string& korzen, std::int64_t klucz);

} // namespace qel
