// The loaded parts of a legacy chat: disjoint chunks of consecutive message ids in chat order. Pages
// that overlap a chunk are merged into it; chunks that come to overlap become one.

/**
 * Places the run of ids into the chunk where they overlap: the chunk's ids before the run, the run, the
 * chunk's ids after it. Undefined when they share no id. An id never appears twice in the result.
 */
export function mergeRun(chunk: readonly string[], run: readonly string[]): string[] | undefined {
  const positionInRun = new Map<string, number>();
  run.forEach((id, index) => {
    if (!positionInRun.has(id)) positionInRun.set(id, index);
  });
  const first = chunk.findIndex((id) => positionInRun.has(id));
  if (first < 0) return undefined;
  const shift = first - positionInRun.get(chunk[first])!;
  const merged = [...chunk.slice(0, Math.max(0, shift)), ...run, ...chunk.slice(Math.max(0, shift + run.length))];
  // A server page that no longer lines up with what was loaded (a message deleted elsewhere) must not
  // list a message twice.
  return [...new Set(merged)];
}

const sharesAnId = (a: readonly string[], b: readonly string[]) => {
  const ids = new Set(a);
  return b.some((id) => ids.has(id));
};

export interface Chunks {
  lists: string[][];
  listIndex: number;
}

/** Joins chunks that share an id, the earlier into the later, until all are disjoint; the current one is followed. */
export function joinOverlappingChunks({ lists, listIndex }: Chunks): Chunks {
  const result = lists.map((list) => [...list]);
  let current = listIndex;
  for (;;) {
    let pair: [number, number] | undefined;
    for (let i = 0; i < result.length && !pair; i++)
      for (let j = i + 1; j < result.length && !pair; j++) if (sharesAnId(result[i], result[j])) pair = [i, j];
    if (!pair) return { lists: result, listIndex: current };
    const [i, j] = pair;
    result[j] = mergeRun(result[j], result[i])!;
    result.splice(i, 1);
    if (current === i) current = j;
    if (current >= i) current -= 1;
  }
}

/**
 * Places a page into the chunks: a page in a direction joins the first chunk it overlaps (or becomes a
 * new chunk before the last one); a page without direction replaces everything. The page's chunk
 * becomes current.
 */
export function placePage(chunks: Chunks, ids: readonly string[], hasDirection: boolean): Chunks {
  if (!hasDirection) return { lists: [[...ids]], listIndex: 0 };
  const lists = chunks.lists.map((list) => [...list]);
  const target = lists.findIndex((list) => sharesAnId(list, ids));
  if (target >= 0) {
    lists[target] = mergeRun(lists[target], ids)!;
    return joinOverlappingChunks({ lists, listIndex: target });
  }
  const at = Math.max(0, lists.length - 1);
  lists.splice(at, 0, [...ids]);
  return joinOverlappingChunks({ lists, listIndex: at });
}
