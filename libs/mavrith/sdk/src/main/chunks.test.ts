import { describe, expect, it } from 'vitest';
import { joinOverlappingChunks, mergeRun, placePage } from './chunks';

const ids = (text: string) => (text ? text.split(' ') : []);

describe('merging a run of ids into a chunk', () => {
  it.each([
    ['a page before the chunk', 'c d e', 'a b c', 'a b c d e'],
    ['a page after the chunk', 'a b c', 'c d e', 'a b c d e'],
    ['a page inside the chunk', 'a b c d e', 'b c', 'a b c d e'],
    ['a page around the chunk', 'b c', 'a b c d', 'a b c d'],
    ['a page that no longer lines up replaces what it covers', 'a b c d', 'x c y', 'a x c y'],
    ['a page repeating an id stays without duplicates', 'a b c', 'b c b', 'a b c'],
  ])('%s', (_, chunk, run, merged) => {
    expect(mergeRun(ids(chunk), ids(run))).toEqual(ids(merged));
  });

  it('needs a shared id', () => {
    expect(mergeRun(ids('a b'), ids('c d'))).toBeUndefined();
  });
});

describe('placing pages into chunks', () => {
  it('puts a page that overlaps no chunk before the last chunk and makes it current', () => {
    expect(placePage({ lists: [ids('a b'), ids('x y')], listIndex: 1 }, ids('m n'), true)).toEqual({
      lists: [ids('a b'), ids('m n'), ids('x y')],
      listIndex: 1,
    });
  });

  it('joins chunks a page bridges, the current index following the merged chunk', () => {
    const placed = placePage({ lists: [ids('a b'), ids('m n'), ids('x y')], listIndex: 1 }, ids('n o p x'), true);
    expect(placed).toEqual({ lists: [ids('a b'), ids('m n o p x y')], listIndex: 1 });
  });

  it('replaces everything with a page without direction', () => {
    expect(placePage({ lists: [ids('a'), ids('b')], listIndex: 0 }, ids('c d'), false)).toEqual({
      lists: [ids('c d')],
      listIndex: 0,
    });
  });

  it('keeps the current index on its chunk when an earlier pair is joined', () => {
    expect(joinOverlappingChunks({ lists: [ids('a b'), ids('b c'), ids('x')], listIndex: 2 })).toEqual({
      lists: [ids('a b c'), ids('x')],
      listIndex: 1,
    });
  });
});
