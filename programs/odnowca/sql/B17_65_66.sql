-- A sick-leave certificate keeps the visit's ICD-10 code whole (as "J06.9"),
-- which the ZUS certificate carries as it is: the disease column takes six
-- characters, as the visit's diagnosis columns do.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
              WHERE RF.RDB$RELATION_NAME = 'ZWOLNIENIA' AND RF.RDB$FIELD_NAME = 'CHOROBA'
                AND F.RDB$CHARACTER_LENGTH < 6)) THEN
    EXECUTE STATEMENT 'ALTER TABLE ZWOLNIENIA ALTER COLUMN CHOROBA TYPE VARCHAR(6)';
END^
SET TERM ; ^
COMMIT;

-- The dictionaries of a prescription: the patient's additional entitlements
-- ("X" none), the payment levels of an item and the mark "not to be
-- substituted" (an empty choice for an item that may be); and the NFZ
-- branches, the payers a prescription, an installation or a contract names
-- by their two-digit codes. Each section only
-- when the installation has none of that name, so an administrator's own
-- list stays.
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE TEKST BLOB SUB_TYPE TEXT;
  DECLARE NAZWA VARCHAR(40);
  DECLARE POZYCJE VARCHAR(2000);
  DECLARE NL VARCHAR(2);
BEGIN
  NL = ASCII_CHAR(13) || ASCII_CHAR(10);
  FOR SELECT N, P FROM (
      SELECT 'UprawnieniaRecept' AS N,
             'X=Brak|IB=IB|IW=IW|ZK=ZK|AZ=AZ|WP=WP|PO=PO|CN=CN|DN=DN|BW=BW|IN=IN|IN-A=IN-A|IN-N=IN-N|IN-F=IN-F|'
             || 'IN-C=IN-C|IN-K=IN-K|IN-Z=IN-Z|IN-G=IN-G|UM=UM' AS P FROM RDB$DATABASE
      UNION ALL SELECT 'OdplatnoscRecepty', 'B=B|R=R|30=30%|50=50%|100=100%' FROM RDB$DATABASE
      UNION ALL SELECT 'NZRecepty', ' =|N=NZ' FROM RDB$DATABASE
      UNION ALL SELECT 'OddzialyNFZ',
             '01=Dolnośląska|02=Kujawsko-Pomorska|03=Lubelska|04=Lubuska|05=Łódzka|06=Małopolska|07=Mazowiecka|'
             || '08=Opolska|09=Podkarpacka|10=Podlaska|11=Pomorska|12=Śląska|13=Świętokrzyska|'
             || '14=Warmińsko-Mazurska|15=Wielkopolska|16=Zachodniopomorska' FROM RDB$DATABASE) SLOWNIKI
    INTO :NAZWA, :POZYCJE
  DO
  BEGIN
    -- The names of the union above come padded to the longest one.
    NAZWA = TRIM(NAZWA);
    SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE INTO :TEKST;
    IF (POSITION('[' || UPPER(NAZWA) || ']' IN UPPER(COALESCE(TEKST, ''))) = 0) THEN
    BEGIN
      IF (COALESCE(TEKST, '') <> '' AND RIGHT(TEKST, 1) <> ASCII_CHAR(10)) THEN
        TEKST = TEKST || NL;
      UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = COALESCE(:TEKST, '') || '[' || :NAZWA || ']' || :NL
        || REPLACE(:POZYCJE, '|', :NL) || :NL;
    END
  END
END^
SET TERM ; ^
COMMIT;

EXECUTE PROCEDURE NADAJ_UPRAWNIENIA_PROGRAMOM;

UPDATE BAZA SET WERSJA = 17.66, ODSWIEZONO = CURRENT_TIMESTAMP;
COMMIT;
