#!/usr/bin/env python3
"""Picks the swaps of the tour's candy level.

The tour plays the first candy level from the hub with a seeded board. The candies the board drops
depend on every frame after the seed (the board's sparkles draw from the same random numbers), so the
swaps are found by playing the game itself: the headless program runs the launch tour up to the step
whose comment says "the board has settled", then the moves chosen so far; the last screenshot is read
back into a board (each cell's colour, striped candies by their white stripes, the colour bomb by its
chocolate) and the next swap is chosen greedily: a colour bomb first, then a run through a special
candy, a run of five, of four, then runs of the missions' colours, low on the board.

Prints the moves as tour steps (down, move, up, then a short wait for the screenshot of the run going
and a long one until the board has settled); paste them after that step and write their comments.

    python3 tools/candy_tour_swaps.py --program build/app/salon --moves 7
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

# The flat fill of each candy of the pack and of the colour bomb; M: a colour the first level collects.
COLOURS = {'Y': (255, 210, 63), 'G': (95, 220, 58), 'R': (255, 64, 87), 'B': (69, 195, 255), 'O': (255, 138, 42),
           'P': (255, 95, 191), 'X': (107, 58, 30)}
MISSION_COLOURS = set('YPO')
ROWS, COLS = 8, 7
SWAP_WAITS = ['wait 0.3', 'wait 3.7']
SETTLED_STEP = 'the board has settled'


def read_png(path):
    """(width, height, bytes per pixel, rows) of an 8-bit RGB or RGBA PNG."""
    data = open(path, 'rb').read()
    pos, idat, width, height, bpp = 8, b'', 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour_type = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour_type not in (2, 6):
                raise ValueError('%s: not an 8-bit RGB(A) picture' % path)
            bpp = 4 if colour_type == 6 else 3
        elif kind == b'IDAT':
            idat += body
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def nearest(pixel):
    name = min(COLOURS, key=lambda k: sum((a - b) ** 2 for a, b in zip(COLOURS[k], pixel)))
    return name, sum((a - b) ** 2 for a, b in zip(COLOURS[name], pixel))


def design_point(row, col):
    """A cell's centre in design points (rows from the bottom)."""
    return 107 + 71 * col, 63 + 71 * row


def read_board(path):
    """board[row][col]: a colour letter, '*' added for a special candy (X* is the bomb)."""
    width, height, bpp, rows = read_png(path)
    scale = width / 640.0
    board = []
    for row in range(ROWS):
        line = []
        for col in range(COLS):
            x, y = design_point(row, col)
            x, y = x * scale, (960 - y) * scale
            white, close = 0, []
            for dx in range(-20, 21, 2):
                for dy in range(-20, 21, 2):
                    px, py = int(x + dx * scale), int(y + dy * scale)
                    pixel = tuple(rows[py][px * bpp:px * bpp + 3])
                    if min(pixel) > 230:
                        white += 1
                        continue
                    name, distance = nearest(pixel)
                    if distance <= 400:
                        close.append(name)
            colour = max(set(close), key=close.count) if len(close) >= 20 else '?'
            line.append(colour + ('*' if white >= 40 or colour in '?X' else ''))
        board.append(line)
    return board


def shown(board):
    return '\n'.join(' '.join('%-2s' % cell for cell in board[row]) for row in range(ROWS - 1, -1, -1))


def run_cells(board, row, col):
    """The cells of the runs of three or more through the cell, and its row and column run lengths."""
    colour, cells, lengths = board[row][col][0], [], []
    for d_row, d_col in ((0, 1), (1, 0)):
        line = [(row, col)]
        for sign in (1, -1):
            r, c = row + sign * d_row, col + sign * d_col
            while 0 <= r < ROWS and 0 <= c < COLS and board[r][c][0] == colour:
                line.append((r, c))
                r, c = r + sign * d_row, c + sign * d_col
        lengths.append(len(line))
        if len(line) >= 3:
            cells += line
    return cells, lengths


def swap_value(board, a, b):
    (r1, c1), (r2, c2) = a, b
    first, second = board[r1][c1], board[r2][c2]
    if 'X' in (first[0], second[0]):
        other = second if first[0] == 'X' else first
        same = sum(1 for line in board for cell in line if cell[0] == other[0])
        return 150 + 5 * same + (20 if other[0] in MISSION_COLOURS else 0)
    swapped = [line[:] for line in board]
    swapped[r1][c1], swapped[r2][c2] = second, first
    best = 0
    for row, col in (a, b):
        cells, (across, down) = run_cells(swapped, row, col)
        if not cells:
            continue
        size = across + down if across >= 3 and down >= 3 else max(across, down)
        value = 10 + (60 if size == 4 else 80 if size >= 5 else 0)
        if any(swapped[r][c].endswith('*') for r, c in cells):
            value += 100
        value += 5 * sum(1 for r, c in cells if swapped[r][c][0] in MISSION_COLOURS) + (ROWS - 1 - row)
        best = max(best, value)
    return best


def best_swap(board):
    choices = []
    for row in range(ROWS):
        for col in range(COLS):
            for other in ((row, col + 1), (row + 1, col)):
                if other[0] < ROWS and other[1] < COLS:
                    value = swap_value(board, (row, col), other)
                    if value:
                        choices.append((value, (row, col), other))
    return max(choices) if choices else None


def tour_prefix(path):
    """The tour's lines up to and including the step that says the board has settled."""
    lines = []
    for line in open(path):
        lines.append(line)
        if SETTLED_STEP in line and not line.lstrip().startswith('#'):
            return ''.join(lines)
    sys.exit('%s: no step says "%s"' % (path, SETTLED_STEP))


def play(program, prefix, steps, folder):
    """The screenshots of the prefix and the steps, in order."""
    shots, writable = os.path.join(folder, 'shots'), os.path.join(folder, 'writable')
    for path in (shots, writable):
        shutil.rmtree(path, ignore_errors=True)
    os.makedirs(writable)
    tour = os.path.join(folder, 'picking.tour')
    with open(tour, 'w') as out:
        out.write(prefix + ''.join(step + '\n' for step in steps))
    subprocess.run([program, '--headless', '--size', '640x960', '--writable', writable, '--language', 'en', '--tour',
                    tour, '--shots', shots], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    # By number: past 99 steps the names grow a digit.
    return [os.path.join(shots, name) for name in sorted(os.listdir(shots), key=lambda name: int(name.split('-')[0]))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[1])
    parser.add_argument('--program', default='build/app/salon')
    parser.add_argument('--tour', default='app/tour/launch.tour')
    parser.add_argument('--moves', type=int, default=25)
    args = parser.parse_args()
    prefix = tour_prefix(args.tour)
    steps = []
    with tempfile.TemporaryDirectory() as folder:
        for move in range(1, args.moves + 1):
            # One more half second shows whether the board was still.
            shots = play(args.program, prefix, steps + ['wait 0.5'], folder)
            before, board = read_board(shots[-2]), read_board(shots[-1])
            print('# board before move %d%s:\n%s' % (move, '' if before == board else ' (still moving)', shown(board)),
                  file=sys.stderr)
            choice = best_swap(board)
            if before != board or not choice:
                print('# stopped: %s' % ('the board was still moving' if choice else 'no swap makes a run'),
                      file=sys.stderr)
                break
            _, (r1, c1), (r2, c2) = choice
            (x1, y1), (x2, y2) = design_point(r1, c1), design_point(r2, c2)
            steps += ['down %d %d' % (x1, y1), 'move %d %d' % (x2, y2), 'up %d %d' % (x2, y2)] + SWAP_WAITS
    print('\n'.join(steps))


if __name__ == '__main__':
    main()
