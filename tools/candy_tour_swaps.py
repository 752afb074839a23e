#!/usr/bin/env python3
"""Picks the swaps of a candy level the tour plays.

The tour plays candy levels from the hub with seeded boards. The candies the board drops depend on
every frame after the seed (the board's sparkles draw from the same random numbers), so the swaps are
found by playing the game itself: the headless program plays the tour up to the first step whose
comment says "board has settled" and that no swap follows yet, then the moves chosen so far, and
prints the board the game holds after each step (--dump-board). The next swap is chosen greedily on
that board: a colour bomb first, then a run through a special candy, a run of five, of four, then runs
of the missions' colours, low on the board. After a swap the game is played on in half-second waits
until it has settled again (touches taken, nothing moving), and those waits become the one wait the
tour steps after the swap; after the last swap, until the level's end card has come.

Prints the moves as tour steps (down, move, up, a short wait for the screenshot of the run going and
the wait until the board has settled); paste them after that step and write their comments. One run
of the program a move: a level takes a minute or two.

A level of the launch tour's first part, from a new user's folder:

    python3 tools/candy_tour_swaps.py --program build/app/salon

A level in a later part: the part's own tour and the writable folder the part before it left, as the
tour tests keep them (build/tests/tour-parts/<language>/<part>/):

    python3 tools/candy_tour_swaps.py --tour build/tests/tour-parts/en/3/part.tour \\
        --writable build/tests/tour-parts/en/2/writable
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

ROWS, COLS = 8, 7
SWAP_WAIT = 'wait 0.3'
SETTLED_STEP = 'board has settled'
# Probing waits after a swap: their frames, each with the frame drawn after its step, make one wait.
PROBE = 'wait 0.5'
PROBE_FRAMES = 30
MAX_PROBES = 40
# Most swaps settle within these; a long cascade or the bonus phase is played again with more.
QUICK_PROBES = 12
END_PROBES = 90


def design_point(row, col):
    """A cell's centre in design points (rows from the bottom)."""
    return 107 + 71 * col, 63 + 71 * row


def step_of(line):
    """The step of a tour line without its comment, '' for a blank or comment line."""
    return line.split('#', 1)[0].strip()


def tour_prefix(path):
    """The tour's lines up to and including the first settled step that no swap follows yet."""
    lines = open(path).read().splitlines(True)
    steps = [(i, step_of(line)) for i, line in enumerate(lines) if step_of(line)]
    for n, (i, step) in enumerate(steps):
        if SETTLED_STEP not in lines[i].split('#', 1)[-1] or '#' not in lines[i]:
            continue
        following = steps[n + 1][1] if n + 1 < len(steps) else ''
        if not following.startswith('down '):
            return ''.join(lines[:i + 1])
    sys.exit('%s: no step says "%s" without swaps after it' % (path, SETTLED_STEP))


class Board:
    """One board the game printed: its state, level, moves left, missions and cells."""

    def __init__(self, header):
        words = header.split()
        self.step = int(words[2])
        self.state = words[5]
        self.level = int(words[7])
        self.moves = int(words[9])
        self.touch = words[11] == '1'
        self.missions = [tuple(int(n) for n in item.split(':')) for item in words[13:]]
        self.cells = [None] * ROWS

    def add_row(self, line):
        label, cells = line.split(':', 1)
        # '*' marks a special candy; the bomb is 'X*'.
        self.cells[int(label.split()[1])] = [
            'X*' if cell == 'B' else cell[0] + ('*' if len(cell) > 1 else '') for cell in cells.split()]

    def ready(self):
        """A swap can go: the board settled and taking touches."""
        return self.state == 'settled' and self.touch

    def wanted(self):
        """The colours the missions still want, as cell letters."""
        return {str(kind - 1) for kind, left in self.missions if left > 0}

    def shown(self):
        return '\n'.join(' '.join('%-2s' % cell for cell in self.cells[row]) for row in range(ROWS - 1, -1, -1))


def read_boards(output):
    boards = []
    for line in output.splitlines():
        if line.startswith('board step '):
            boards.append(Board(line))
        elif line.startswith('row ') and boards:
            boards[-1].add_row(line)
    return boards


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


def swap_value(board, wanted, a, b):
    (r1, c1), (r2, c2) = a, b
    first, second = board[r1][c1], board[r2][c2]
    if '.' in (first[0], second[0]):
        return 0
    if 'X' in (first[0], second[0]):
        other = second if first[0] == 'X' else first
        same = sum(1 for line in board for cell in line if cell[0] == other[0])
        return 150 + 5 * same + (20 if other[0] in wanted else 0)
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
        value += 5 * sum(1 for r, c in cells if swapped[r][c][0] in wanted) + (ROWS - 1 - row)
        best = max(best, value)
    return best


def best_swap(board, wanted):
    choices = []
    for row in range(ROWS):
        for col in range(COLS):
            for other in ((row, col + 1), (row + 1, col)):
                if other[0] < ROWS and other[1] < COLS:
                    value = swap_value(board, wanted, (row, col), other)
                    if value:
                        choices.append((value, (row, col), other))
    return max(choices) if choices else None


def play(args, prefix, steps, folder):
    """The boards the game printed while playing the prefix and the steps."""
    writable = os.path.join(folder, 'writable')
    shutil.rmtree(writable, ignore_errors=True)
    if args.writable:
        shutil.copytree(args.writable, writable)
    else:
        os.makedirs(writable)
    tour = os.path.join(folder, 'picking.tour')
    with open(tour, 'w') as out:
        out.write(prefix + ''.join(step + '\n' for step in steps))
    done = subprocess.run([args.program, '--headless', '--size', '320x480', '--writable', writable, '--language',
                           args.language, '--tour', tour, '--shots', os.path.join(folder, 'shots'), '--dump-board'],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, check=True)
    return read_boards(done.stdout)


def play_probes(args, prefix, steps, count, folder):
    """The boards after each of that many probing waits after the steps, up to the first wait without one."""
    by_step = {b.step: b for b in play(args, prefix, steps + [PROBE] * count, folder)}
    first = sum(1 for line in prefix.splitlines() if step_of(line)) + len(steps) + 1
    probes = [by_step.get(first + i) for i in range(count)]
    return probes[:next((i for i, b in enumerate(probes) if b is None), len(probes))]


def joined_wait(probes):
    """One wait of the frames of that many probing waits (each step draws one frame after it)."""
    return 'wait %.4f' % ((probes * (PROBE_FRAMES + 1) - 1) / 60.0)


def describe(board, what):
    return '# level %d, %s (%s, %d moves left, missions %s):\n%s' % (
        board.level, what, board.state, board.moves, ' '.join('%d:%d' % m for m in board.missions), board.shown())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[1])
    parser.add_argument('--program', default='build/app/salon')
    parser.add_argument('--tour', default='app/tour/launch.tour')
    parser.add_argument('--writable', help='a writable folder to start from (copied for every run)')
    parser.add_argument('--language', default='en')
    parser.add_argument('--moves', type=int, default=25)
    args = parser.parse_args()
    prefix = tour_prefix(args.tour)
    prefix_steps = sum(1 for line in prefix.splitlines() if step_of(line))
    steps = []
    with tempfile.TemporaryDirectory() as folder:
        boards = play(args, prefix, steps, folder)
        if not boards or boards[-1].step != prefix_steps:
            sys.exit('# no candy board after the settled step: is the tour on a board there?')
        board = boards[-1]
        if not board.ready():
            # How much longer the settled step's wait must be.
            by_step = {b.step: b for b in play(args, prefix, [PROBE] * MAX_PROBES, folder)}
            later = next((i + 1 for i in range(MAX_PROBES) if by_step.get(prefix_steps + i + 1) and
                          by_step[prefix_steps + i + 1].ready()), None)
            sys.exit(describe(board, 'not settled yet at the settled step: make its wait %s' %
                              ('%.4f s longer' % ((later * (PROBE_FRAMES + 1)) / 60.0) if later else 'much longer')))
        for move in range(1, args.moves + 1):
            print(describe(board, 'board before move %d' % move), file=sys.stderr)
            choice = best_swap(board.cells, board.wanted())
            if not choice:
                sys.exit('# stopped: no swap makes a run')
            _, (r1, c1), (r2, c2) = choice
            (x1, y1), (x2, y2) = design_point(r1, c1), design_point(r2, c2)
            swap = ['down %d %d' % (x1, y1), 'move %d %d' % (x2, y2), 'up %d %d' % (x2, y2), SWAP_WAIT]
            probes = play_probes(args, prefix, steps + swap, QUICK_PROBES, folder)
            if not any((b.ready() and b.wanted()) or b.state in ('won', 'lost') for b in probes):
                probes = play_probes(args, prefix, steps + swap, END_PROBES, folder)
            if not probes or probes[0].moves != board.moves - 1:
                print('\n'.join(steps + swap))
                sys.exit('# stopped: the swap was not taken (%d moves left after it)' % (probes[0].moves if probes else -1))
            after = next((i for i, b in enumerate(probes[:MAX_PROBES]) if b.ready() or b.state in ('won', 'lost')), None)
            if after is not None and probes[after].state == 'settled' and probes[after].wanted():
                steps += swap + [joined_wait(after + 1)]
                board = probes[after]
                continue
            # Every mission done (or the moves gone): the bonus phase, then the end card.
            ended = next((i for i, b in enumerate(probes) if b.state in ('won', 'lost')), None)
            if ended is None:
                print('\n'.join(steps + swap))
                sys.exit('# stopped: neither settled nor ended %d s after move %d' % (END_PROBES // 2, move))
            steps += swap + [joined_wait(ended + 1)]
            print(describe(probes[ended], 'the end card has come after move %d, %d seconds on' % (move, (ended + 1) // 2)),
                  file=sys.stderr)
            break
        else:
            print('# stopped after %d moves: missions are left' % args.moves, file=sys.stderr)
    print('\n'.join(steps))


if __name__ == '__main__':
    main()
