// Marks of the current route that the navigation bar reads.

/** Every route of a tax return, of either kind. */
export const isTaxReturnRoute = (pathname: string): boolean => /^\/(steuerjahr|jahr)(\/|$)/.test(pathname);

/** The chat page of a legacy year and the task overview of a task-based year. */
export const isChatPageRoute = (pattern: string | undefined): boolean =>
  pattern === '/steuerjahr/[id]' || pattern === '/jahr/[yearId]';
