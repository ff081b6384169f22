#!/usr/bin/env python3
"""Draws the program's own small icon set as PNG files (no other source).

Large pictures (32 x 32) carry a coloured tile with a pictogram or a short label, the small ones
(20 x 20) a plain pictogram. Run once after changing a picture: python3 erzeugen.py
"""
import os, struct, zlib

HIER = os.path.dirname(os.path.abspath(__file__))

# 3 x 5 pixel font for the labels.
FONT = {
    'A': ["010", "101", "111", "101", "101"], 'B': ["110", "101", "110", "101", "110"],
    'C': ["011", "100", "100", "100", "011"], 'D': ["110", "101", "101", "101", "110"],
    'E': ["111", "100", "110", "100", "111"], 'F': ["111", "100", "110", "100", "100"],
    'G': ["011", "100", "101", "101", "011"], 'H': ["101", "101", "111", "101", "101"],
    'I': ["111", "010", "010", "010", "111"], 'J': ["001", "001", "001", "101", "010"],
    'K': ["101", "101", "110", "101", "101"], 'L': ["100", "100", "100", "100", "111"],
    'M': ["101", "111", "111", "101", "101"], 'N': ["110", "101", "101", "101", "101"],
    'O': ["010", "101", "101", "101", "010"], 'P': ["110", "101", "110", "100", "100"],
    'Q': ["010", "101", "101", "110", "011"], 'R': ["110", "101", "110", "101", "101"], 'S': ["011", "100", "010", "001", "110"],
    'T': ["111", "010", "010", "010", "010"], 'U': ["101", "101", "101", "101", "111"],
    'V': ["101", "101", "101", "101", "010"], 'W': ["101", "101", "111", "111", "101"],
    'Z': ["111", "001", "010", "100", "111"], '€': ["011", "100", "111", "100", "011"],
    '%': ["101", "001", "010", "100", "101"], '?': ["110", "001", "010", "000", "010"],
}


class Bild:
    def __init__(self, n):
        self.n = n
        self.p = [[(0, 0, 0, 0)] * n for _ in range(n)]

    def punkt(self, x, y, f):
        if 0 <= x < self.n and 0 <= y < self.n:
            self.p[y][x] = f

    def rechteck(self, x0, y0, x1, y1, f, voll=True):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if voll or x in (x0, x1) or y in (y0, y1):
                    self.punkt(x, y, f)

    def kreis(self, cx, cy, r, f, voll=True):
        for y in range(self.n):
            for x in range(self.n):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if (voll and d <= r) or (not voll and r - 1 < d <= r):
                    self.punkt(x, y, f)

    def linie(self, x0, y0, x1, y1, f, dicke=1):
        schritte = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(schritte + 1):
            x = round(x0 + (x1 - x0) * i / schritte)
            y = round(y0 + (y1 - y0) * i / schritte)
            for dx in range(dicke):
                for dy in range(dicke):
                    self.punkt(x + dx, y + dy, f)

    def dreieck(self, pkt, f):
        (ax, ay), (bx, by), (cx, cy) = pkt
        def seite(px, py, qx, qy, rx, ry):
            return (px - rx) * (qy - ry) - (qx - rx) * (py - ry)
        for y in range(self.n):
            for x in range(self.n):
                d1 = seite(x, y, ax, ay, bx, by)
                d2 = seite(x, y, bx, by, cx, cy)
                d3 = seite(x, y, cx, cy, ax, ay)
                neg = d1 < 0 or d2 < 0 or d3 < 0
                pos = d1 > 0 or d2 > 0 or d3 > 0
                if not (neg and pos):
                    self.punkt(x, y, f)

    def text(self, s, x, y, f, z=2):
        for i, ch in enumerate(s):
            g = FONT[ch]
            for r, zeile in enumerate(g):
                for c, b in enumerate(zeile):
                    if b == '1':
                        self.rechteck(x + (i * 4 + c) * z, y + r * z, x + (i * 4 + c) * z + z - 1, y + r * z + z - 1, f)

    def kachel(self, f):
        n = self.n
        self.rechteck(1, 1, n - 2, n - 2, f)
        dunkel = tuple(max(0, c - 70) for c in f[:3]) + (255,)
        self.rechteck(1, 1, n - 2, n - 2, dunkel, voll=False)
        for (x, y) in ((1, 1), (n - 2, 1), (1, n - 2), (n - 2, n - 2)):
            self.punkt(x, y, (0, 0, 0, 0))

    def speichern(self, name):
        os.makedirs(os.path.join(HIER, os.path.dirname(name)), exist_ok=True)
        roh = b''.join(b'\x00' + b''.join(struct.pack('BBBB', *px) for px in zeile) for zeile in self.p)
        def chunk(t, d):
            c = struct.pack('>I', len(d)) + t + d
            return c + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
        png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.n, self.n, 8, 6, 0, 0, 0))
        png += chunk(b'IDAT', zlib.compress(roh, 9)) + chunk(b'IEND', b'')
        with open(os.path.join(HIER, name + '.png'), 'wb') as d:
            d.write(png)


W = (255, 255, 255, 255)
S = (30, 30, 30, 255)
BLAU, GRUEN, ROT, GELB = (60, 110, 190, 255), (60, 150, 80, 255), (190, 60, 50, 255), (220, 170, 40, 255)
GRAU, LILA, TUERKIS = (120, 120, 130, 255), (130, 80, 160, 255), (40, 150, 160, 255)


def person(b, x, y, f):
    b.kreis(x, y, 3, f)
    b.rechteck(x - 5, y + 5, x + 5, y + 11, f)


def seite(b, f):
    b.rechteck(9, 6, 23, 26, W)
    b.rechteck(9, 6, 23, 26, S, voll=False)
    for y in (10, 13, 16, 19, 22):
        b.linie(11, y, 21, y, f)


def gross(name, farbe, zeichnen):
    b = Bild(32)
    b.kachel(farbe)
    zeichnen(b)
    b.speichern('32/' + name)


gross('Sichern', BLAU, lambda b: (b.rechteck(8, 7, 24, 25, S), b.rechteck(11, 8, 21, 14, W), b.rechteck(11, 18, 21, 24, GRAU)))
gross('Journal', GRUEN, lambda b: (b.rechteck(8, 6, 24, 26, W), b.rechteck(8, 6, 10, 26, S), [b.linie(13, y, 22, y, S) for y in (10, 14, 18, 22)]))
gross('Schrift', GELB, lambda b: b.text('A', 10, 7, S, 4))
gross('Ende', ROT, lambda b: (b.rechteck(9, 6, 20, 26, W, voll=False), b.linie(15, 16, 25, 16, W, 2), b.dreieck(((22, 11), (22, 21), (27, 16)), W)))
gross('Lohnart', GRUEN, lambda b: b.text('€', 10, 7, W, 4))
gross('Personal', BLAU, lambda b: person(b, 16, 10, W))
gross('Abrechnung', LILA, lambda b: (seite(b, S), b.text('€', 13, 12, GRUEN, 2)))
gross('Briefe', GELB, lambda b: (b.rechteck(6, 10, 26, 23, W), b.linie(6, 10, 16, 17, S), b.linie(26, 10, 16, 17, S)))
gross('Texte', GRAU, lambda b: seite(b, S))
gross('Meldewesen', TUERKIS, lambda b: (b.rechteck(6, 10, 26, 23, W), b.linie(6, 10, 16, 17, S), b.linie(26, 10, 16, 17, S), b.kreis(24, 9, 4, ROT)))
gross('Report', GRAU, lambda b: seite(b, BLAU))
gross('Optionen', GRAU, lambda b: (b.kreis(16, 16, 9, W), b.kreis(16, 16, 4, GRAU), [b.rechteck(x, y, x + 3, y + 3, W) for x, y in ((14, 4), (14, 25), (4, 14), (25, 14))]))
gross('Lohngruppen', GRUEN, lambda b: (person(b, 10, 9, W), person(b, 22, 9, W), b.text('€', 13, 22, GELB, 1)))
gross('Banken', BLAU, lambda b: (b.dreieck(((16, 5), (5, 12), (27, 12)), W), [b.rechteck(x, 14, x + 2, 22, W) for x in (8, 15, 22)], b.rechteck(5, 24, 27, 26, W)))
gross('Krankenkassen', ROT, lambda b: (b.rechteck(13, 7, 19, 25, W), b.rechteck(7, 13, 25, 19, W)))
gross('LohnkontoAlt', GRAU, lambda b: (seite(b, GRAU), b.text('K', 14, 11, S, 2)))
gross('PersonalListe', BLAU, lambda b: (seite(b, S), person(b, 16, 11, BLAU)))
gross('LohnartListe', GRUEN, lambda b: (seite(b, S), b.text('€', 13, 12, GRUEN, 2)))
gross('KKListe', ROT, lambda b: (seite(b, S), b.rechteck(15, 10, 17, 20, ROT), b.rechteck(11, 14, 21, 16, ROT)))
gross('BankListe', BLAU, lambda b: (seite(b, S), b.text('B', 13, 11, BLAU, 2)))
gross('LohngruppenListe', GRUEN, lambda b: (seite(b, S), b.text('G', 13, 11, GRUEN, 2)))
gross('Lohnkonto', LILA, lambda b: (seite(b, LILA), b.text('K', 13, 11, S, 2)))
gross('KKAbrechnung', TUERKIS, lambda b: (seite(b, S), b.text('KK', 9, 11, ROT, 2)))
gross('ELStAM', GELB, lambda b: (b.rechteck(5, 9, 27, 23, W), b.rechteck(5, 9, 27, 23, S, voll=False), b.text('EL', 9, 12, BLAU, 2)))
gross('Logo', BLAU, lambda b: b.text('ZQ', 8, 10, W, 2))


def klein(name, zeichnen):
    b = Bild(20)
    zeichnen(b)
    b.speichern('20/' + name)


klein('Plus', lambda b: (b.rechteck(8, 3, 11, 16, GRUEN), b.rechteck(3, 8, 16, 11, GRUEN)))
klein('SammelRg', lambda b: [(b.rechteck(2 + d, 2 + d, 12 + d, 14 + d, W), b.rechteck(2 + d, 2 + d, 12 + d, 14 + d, S, voll=False)) for d in (0, 3, 5)])
klein('Minus', lambda b: b.rechteck(3, 8, 16, 11, ROT))
klein('Suchen', lambda b: (b.kreis(8, 8, 5, S, voll=False), b.kreis(8, 8, 6, S, voll=False), b.linie(12, 12, 17, 17, S, 2)))
klein('Schliessen', lambda b: (b.linie(4, 4, 15, 15, ROT, 2), b.linie(15, 4, 4, 15, ROT, 2)))
klein('Drucken', lambda b: (b.rechteck(5, 2, 14, 8, W), b.rechteck(5, 2, 14, 8, S, voll=False), b.rechteck(2, 8, 17, 14, GRAU), b.rechteck(5, 12, 14, 17, W), b.rechteck(5, 12, 14, 17, S, voll=False)))
klein('Lohnkonto', lambda b: (b.rechteck(3, 2, 16, 17, W), b.rechteck(3, 2, 16, 17, LILA, voll=False), b.text('K', 7, 5, S, 2)))
klein('Abrechnung', lambda b: (b.rechteck(3, 2, 16, 17, W), b.rechteck(3, 2, 16, 17, S, voll=False), b.text('€', 7, 5, GRUEN, 2)))
klein('Pfeilunten', lambda b: (b.rechteck(8, 2, 11, 9, BLAU), b.dreieck(((3, 9), (16, 9), (9, 17)), BLAU)))
klein('Pfeillinks', lambda b: (b.rechteck(10, 8, 17, 11, BLAU), b.dreieck(((10, 3), (10, 16), (2, 9)), BLAU)))
klein('Pfeilrechts', lambda b: (b.rechteck(2, 8, 9, 11, BLAU), b.dreieck(((9, 3), (9, 16), (17, 9)), BLAU)))
klein('Pfeiloben', lambda b: (b.rechteck(8, 10, 11, 17, BLAU), b.dreieck(((3, 10), (16, 10), (9, 2)), BLAU)))
klein('Grafik', lambda b: (b.rechteck(3, 11, 6, 17, BLAU), b.rechteck(8, 6, 11, 17, GRUEN), b.rechteck(13, 2, 16, 17, ROT)))
klein('Meldewesen', lambda b: (b.rechteck(2, 5, 17, 15, W), b.rechteck(2, 5, 17, 15, S, voll=False), b.linie(2, 5, 9, 11, S), b.linie(17, 5, 10, 11, S)))
klein('Clipboard', lambda b: (b.rechteck(4, 3, 15, 17, GELB), b.rechteck(6, 5, 13, 15, W), b.rechteck(7, 1, 12, 4, GRAU)))
klein('Export', lambda b: (b.rechteck(2, 3, 11, 16, W), b.rechteck(2, 3, 11, 16, S, voll=False), b.rechteck(8, 8, 13, 11, GRUEN), b.dreieck(((13, 5), (13, 14), (18, 9)), GRUEN)))
klein('Aendern', lambda b: (b.linie(4, 15, 14, 5, GELB, 3), b.dreieck(((3, 17), (3, 14), (6, 17)), S)))
klein('Info', lambda b: (b.kreis(9, 9, 8, BLAU), b.rechteck(9, 8, 10, 14, W), b.rechteck(9, 4, 10, 5, W)))
