// Screens, guards and navigation of the year routes.
export * from './YearScreens';
export * from './TaskContextFollower';
export * from './guards';
export * from './navigation';
export * from './routeMarks';
