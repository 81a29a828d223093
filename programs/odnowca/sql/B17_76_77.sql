-- The purposes of a patient's transport a visit names ("Cel transportu"):
-- the four codes the NFZ statistics accept. Only when the installation has
-- no list of that name, so an administrator's own list (with names) stays.
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE TEKST BLOB SUB_TYPE TEXT;
  DECLARE NL VARCHAR(2);
BEGIN
  NL = ASCII_CHAR(13) || ASCII_CHAR(10);
  SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE INTO :TEKST;
  IF (POSITION('[TRANSPORTCEL]' IN UPPER(COALESCE(TEKST, ''))) = 0) THEN
  BEGIN
    IF (COALESCE(TEKST, '') <> '' AND RIGHT(TEKST, 1) <> ASCII_CHAR(10)) THEN
      TEKST = TEKST || NL;
    UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = COALESCE(:TEKST, '') || '[TransportCel]' || :NL
      || '1=1' || :NL || '2=2' || :NL || '3=3' || :NL || '4=4' || :NL;
  END
END^
SET TERM ; ^
COMMIT;

UPDATE BAZA SET WERSJA = 17.77, ODSWIEZONO = CURRENT_TIMESTAMP;
COMMIT;
