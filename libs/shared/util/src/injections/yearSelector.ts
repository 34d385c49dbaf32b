// Supplies the active tax year to libraries that must not import the years feature.

export type YearIdSelector = () => string | undefined;

let selector: YearIdSelector = () => undefined;

export function setYearIdSelector(value: YearIdSelector): void {
  selector = value;
}

export function getYearId(): string | undefined {
  return selector();
}
