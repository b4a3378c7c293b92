# Builds the expected report pages of the window test from the page's line list, independently
# of the program's code. Placeholders (@...@) stand for what depends on the test's folders and
# the shipped databases; the test substitutes them (escaped) before comparing.
T = "Miotlarz 9.0 Pro"
def page(tables_or_off):
    L = []
    a = L.append
    a('<HTML>'); a('<HEAD>'); a('<META NAME="GENERATOR" CONTENT="Miotlarz">')
    a('<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=windows-1250">'); a('</HEAD>'); a('<STYLE>')
    a('A { text-decoration: none }'); a('A:hover { text-decoration: underline }')
    a('TD { font: 80% verdana, arial; color: #000000; vertical-align: text-center; text-align: left }')
    a('TD.cr { font: 80% verdana, arial; color: #000000; vertical-align: text-center; text-align: right }')
    a('TD.cc { font: 80% verdana, arial; color: #000000; vertical-align: text-center; text-align: center }')
    a('TD.pt { font: bold 140% verdana, arial; color: #000080; vertical-align: text-center }')
    a('TD.dt { font: bold 110% verdana, arial; color: #000080; vertical-align: text-center }')
    a('.style2 {'); a('\tfont-size: x-small;'); a('\tcolor: #9900FF;'); a('}')
    a('.style5 {color: #990066}'); a('.style6 {color: #0000FF}'); a('</STYLE>')
    a('<TITLE>Raport usuniętych plików: ' + T + '</TITLE>'); a('<BODY BGCOLOR="#FFFFFF">'); a('')
    a('<TABLE WIDTH=100%>'); a('  <TD CLASS=pt><div align="left"></div>')
    a('    <div align="center">' + T + ' - Raport usuniętych plików </div>'); a('  <TR>'); a('    <TD><HR>'); a('</TABLE>')
    a('<p>&nbsp;</p>'); a('<TABLE WIDTH=100%>'); a('  <TD CLASS=pt><div align="left">Informacje o raporcie:</div>')
    a('<TR><TD><HR></TABLE><TABLE><TR><TD width="9"><TD width="9">'); a('  <TD width="211">Wersja aplikacji:')
    a('  <TD width="724">' + T); a('<TR><TD><TD>'); a('  <TD width="211">Data sygnatur:')
    a('  <TD width="724">@SYGDATA@,   @CODE@@MODE@'); a('<TR><TD><TD>'); a('  <TD>Kontakt z autorem programu:&nbsp;&nbsp;')
    a('  <TD><A HREF="mailto:pomoc@kestrava.pl">pomoc@kestrava.pl</A>'); a('  <TR><TD><TD>'); a('  <TD>Oficjalna Strona programu:')
    a('  <TD><A HREF="http://www.kestrava.pl">http://www.kestrava.pl</A>'); a('  <TR><TD><TD>'); a('  <TD>Raport wygenerowano:')
    a('  <TD><span class="style5">11 grudzień 2026,    12:00:05</span>'); a('<TR><TD><TD>'); a('<TR>'); a('  <TD>'); a('  <TD>'); a('  <TD>')
    a('    <p>&nbsp;</p>'); a('  <TR><TD><TD>'); a('  <TD> Znaleziono teraz plików:'); a('  <TD><span class="style5">0</span>')
    a('<TR><TD><TD>'); a('  <TD> Rozmiar plików:&nbsp;&nbsp;'); a('  <TD><span class="style5">0 KB</span>')
    a('<TR><TD><TD>'); a('  <TD> Zignorowano:&nbsp;&nbsp;'); a('  <TD><span class="style5">0 plików</span>')
    a('<TR><TD><TD>'); a('  <TD> Podejrzanych:&nbsp;&nbsp;'); a('  <TD><span class="style5">0 plików</span>')
    a('<TR><TD><TD>'); a('  <TD> Usunięto teraz KB:&nbsp;&nbsp;'); a('  <TD><span class="style5">0 KB</span>')
    a('<TR><TD><TD>'); a('  <TD> Usunięto teraz plików:&nbsp;'); a('  <TD><span class="style5">@REPORTED@</span>')
    a('  <TR><TD><TD>'); a('  <TD> Usunięto wszystkich plików:'); a('   <TD><span class="style5">5</span>')
    a('  <TR><TD><TD>'); a('  <TD> Przeprowadzonych skanowań:'); a('  <TD><span class="style5">7</span>')
    a('  <TR>'); a('    <TD>'); a('   <TD>'); a('    <TD> <p>Suma rozmiaru wszystkich skasowanych plików: </p>')
    a('    <TD><span class="style5">123580 bajtów</span>'); a('  <TR>'); a('    <TD>'); a('    <TD>')
    a('    <TD> Zaokrąglona suma wszystkich skasowanych plików:'); a('    <TD><span class="style5">120 KB,  0 MB</span>')
    a('  <TR>'); a('    <TD>'); a('    <TD>'); a('    <TD> Czas skanowania:'); a('    <TD><span class="style5">@CZAS@</span>')
    a('  <TR><TD><TD>'); a('    <TD> Ostatnio skanowano dnia:'); a('    <TD><span class="style5">2026-12-01 10:00:00</span>')
    a('  </TABLE>'); a('<BR><BR>'); a(''); a('<TABLE WIDTH=100%>'); a('  <TD CLASS=pt> Lista usuniętych plików:'); a('<TR><TD><HR></TABLE>')
    assert len(L) == 101
    if tables_or_off is None:
        a('Opcja "Włącz możliwość tworzenia raportów HTML" jest wyłączona !')
        a('Przejdź do Ustawień w Miotlarzu i zaznacz powyższą opcję.')
        body = '\r\n'.join(L) + '\r\n'
    else:
        body = '\r\n'.join(L) + '\r\n' + tables_or_off + '\r\n'
    tail = ['<HR>', '<div align="right"><span class="style2">Raport przygotował program ' + T + ' - Kestrava</span><BR>',
            '</div>', '</BODY>', '</HTML>']
    return body + '\r\n'.join(tail) + '\r\n'

def table(name, path, typ, size):
    v = lambda t: '<span class="style6">' + t + '</span>'
    rows = ['<TABLE>', '  <TR>', '    <TD WIDTH=10>', '    <TD WIDTH=10>', '    <TD WIDTH=166>', '    <TD WIDTH=559>',
            '  <TR>', '    <TD>', '    <TD>', '    <TD>Nazwa pliku :', '    <TD>' + v(name), '  <TR>', '      <TD>', '      <TD>',
            '      <TD>Lokalizacja:&nbsp;&nbsp;', '      <TD>' + v(path), '  <TR>', '    <TD>', '    <TD>',
            '    <TD> Rozszerzenie pliku:', '    <TD>' + v(typ), '          <TR>', '            <TD>', '            <TD>',
            '            <TD> Rozmiar:&nbsp;&nbsp;', '            <TD>' + v(size), '          <TR>', '            <TD>',
            '            <TD>', '            <TD> Alert niestabilności:', '            <TD>' + v('Niski') + '<TR>',
            '            <TD>', '            <TD>', '            <TD> Data modyfikacji:', '            <TD>' + v('@MOD@') + '<TR>',
            '            <TD>', '<p>&nbsp; </p>', '  </TABLE>']
    assert len(rows) == 38
    return '\r\n'.join(rows) + '\r\n'

# The pass deletes from the last entry to the first: the second listed file's table comes first.
esc = lambda t: t.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;').replace('"', '&quot;')
tables = table(esc('a" onmouseover="x.log'), '@PATH2@', '.log', '100 bajtów, 0 KB') + \
         table(esc('script>.tmp'), '@PATH1@', '.tmp', '24 bajtów, 0 KB')
# The list's text ends with its own CR LF; the document adds one more after it.
open('two-deletions.htm', 'wb').write(page(tables[:-2] + '\r\n').encode('cp1250', 'xmlcharrefreplace'))
open('option-off.htm', 'wb').write(page(None).encode('cp1250', 'xmlcharrefreplace'))
