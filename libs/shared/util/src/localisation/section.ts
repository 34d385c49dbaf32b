// A catalogue section holds both languages side by side: the German copy (reference for keys and
// parameter types) and the English copy, which must have exactly the same keys.

export interface SectionTree {
  readonly [key: string]: string | SectionTree;
}

/** The English copy's shape: the German keys, any text. */
export type CopyOf<T> = { readonly [K in keyof T]: T[K] extends string ? string : CopyOf<T[K]> };

export interface Section<D extends SectionTree> {
  readonly de: D;
  readonly en: CopyOf<D>;
}

export function defineSection<const D extends SectionTree>(section: { de: D; en: CopyOf<D> }): Section<D> {
  return section;
}
